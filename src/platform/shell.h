// ShellExecuteW(window, "open", url, ...) for web links: the user's default browser.
#pragma once
#include <string>

namespace quorva::platform {

// Hands the address to the desktop's handler for web links and returns at once; whether
// it opened is not reported. With no display the request goes to standard error instead.
void openWebLink(const std::u16string& url);

}  // namespace quorva::platform
