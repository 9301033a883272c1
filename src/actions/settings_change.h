// The page's "settings": its settings object replaces the host's, which is applied at once
// and saved a little later.
#pragma once
#include <nlohmann/json.hpp>

namespace quorva {

// Ignored unless `settings` is an object that fits the settings limits.
void acceptSettings(const nlohmann::json& message);

}  // namespace quorva
