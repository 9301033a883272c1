// The page's "ready": the host answers with `init` and then shows a document.
#pragma once
#include <nlohmann/json.hpp>

namespace quorva {

// {"type": "init", "settings", "recent", "version"}, copies of what the host holds now.
nlohmann::json initMessage();

// Marks the page ready, sends `init`, then re-sends the current document or asks the
// window procedure to open the pending one (the welcome sample when none is pending).
void onPageReady();

}  // namespace quorva
