// Saving the rendered document as a self-contained HTML file.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace quorva {

// The file name offered in the save dialog for the page's suggested name.
std::u16string exportFileName(const nlohmann::json& message);

// Asks where to save with the system's save dialog and writes the page's HTML unchanged;
// the outcome reaches the page as "status" or "error".
void exportHtml(const nlohmann::json& message);

}  // namespace quorva
