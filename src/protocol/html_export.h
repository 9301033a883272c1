// Saving the rendered document as a self-contained HTML file.
#pragma once
#include <nlohmann/json.hpp>

namespace quorva {

// Until HTML export lands, "exportHtml" saves nothing.
inline void exportHtml(const nlohmann::json&) {}

}  // namespace quorva
