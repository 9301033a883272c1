// The commands of the page that need the host: open, reload, recent, drop, copy, print.
#pragma once
#include <string>

struct ICoreWebView2WebMessageReceivedEventArgs;

namespace quorva {

// The system's open dialog for Markdown and text files; cancelling does nothing.
void showOpenDialog();

// Reads the shown document again, keeping its place in the history.
void reloadCurrentDocument();

// Opens a path only when it is in the recent list.
void openRecentPath(const std::string& path);

// Opens the first file attached to a "drop" message.
void openDroppedFile(ICoreWebView2WebMessageReceivedEventArgs* args);

// Puts the text on the clipboard; up to 16 MiB of UTF-8, failures are silent.
void copyToClipboard(const std::string& text);

// The browser's print preview, or window.print() where the runtime has none.
void printPage();

}  // namespace quorva
