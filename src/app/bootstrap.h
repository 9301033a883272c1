// Brings the embedded browser up in the main window: the loader beside the executable, the
// environment with the program's own profile, then the controller and its web view.
#pragma once
#include <string>

namespace quorva {

// Loads the loader and asks for the environment; the rest completes in the message loop
// and ends in initializeWebView. Every failure goes to runtimeError.
void startWebView();

// Queues the runtime message box: the text and the offer to open the download page, then
// the window closes; the first such box to run drops every task still queued, other boxes
// among them. Nothing is queued once the window is closing.
void runtimeError(const std::u16string& text);

}  // namespace quorva
