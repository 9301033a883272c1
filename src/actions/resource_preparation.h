// The page's "prepareResources" request: the images of a WSL document, read once into its
// snapshot.
#pragma once
#include <nlohmann/json.hpp>

namespace quorva {

// Answers with "resourcesPrepared" and the number of images that will not be served.
void prepareResources(const nlohmann::json& message);

}  // namespace quorva
