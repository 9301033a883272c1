// Brings the embedded browser up in the main window.
#pragma once

namespace quorva {

// Until the browser layer lands the window stays empty.
inline void startWebView() {}

}  // namespace quorva
