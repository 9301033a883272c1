// Back/forward over the navigation history and re-sending the current document.
#pragma once

namespace quorva {

// Until the history lands there is nothing to re-send.
inline void resendCurrentDocument() {}

// Until the history lands, "navigate" moves nowhere.
inline void stepHistory(bool) {}

}  // namespace quorva
