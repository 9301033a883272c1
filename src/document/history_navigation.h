// Back/forward over the navigation history and sending the current document to the page.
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

}  // namespace quorva
