// The page's "ready": the host answers with `init` and then shows a document.
#pragma once

namespace quorva {

// Marks the page ready, sends `init` with copies of the settings and the recent list, then
// re-sends the current document or asks the window procedure to open the pending one (the
// welcome sample when none is pending).
void onPageReady();

}  // namespace quorva
