// The browser back/forward keys and mouse buttons never move the web view: the page
// hears about them and decides.
#pragma once

namespace quorva {

// Queues a UI task that sends {"type": "action", "action": "historyBack"|"historyForward"}.
void queueHistoryAction(bool forward);

}  // namespace quorva
