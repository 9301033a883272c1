// Stepping back and forward through the navigation history, and showing its current entry.
#pragma once

namespace quorva {

// {"type": "navigation", "canGoBack": ..., "canGoForward": ...}
void postNavigation();

// Sends the current entry's stored message with its navigation members filled in; with
// nothing current, only the navigation state.
void postCurrentDocument(bool historyNavigation);

// The page was loaded again: show it the current document once more.
void resendCurrentDocument();

// The "navigate" request: shows the neighbouring entry without reading its file again.
void stepHistory(bool forward);

// The browser back/forward keys and mouse buttons never move the web view: a UI task tells
// the page, {"type": "action", "action": "historyBack"|"historyForward"}, and it decides.
void queueHistoryAction(bool forward);

}  // namespace quorva
