// The commands of the page that need the host: open, reload, recent, drop, copy, print.
#pragma once
#include <string>

struct ICoreWebView2WebMessageReceivedEventArgs;

namespace quorva {

// Until the page commands land, "open" shows no dialog.
inline void showOpenDialog() {}

// Until the page commands land, "reload" does nothing.
inline void reloadCurrentDocument() {}

// Until the page commands land, "openRecent" opens nothing.
inline void openRecentPath(const std::string&) {}

// Until the page commands land, a file dropped on the page is not opened.
inline void openDroppedFile(ICoreWebView2WebMessageReceivedEventArgs*) {}

// Until the page commands land, "copy" leaves the clipboard alone.
inline void copyToClipboard(const std::string&) {}

// Until the page commands land, "print" shows nothing.
inline void printPage() {}

}  // namespace quorva
