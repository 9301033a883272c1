// The one page the web view may show: index.html of the app origin.
#pragma once
#include <string>

namespace quorva {

// The app origin followed by "index.html".
std::u16string appPageUrl();

// The page address exactly, or followed by "#" and a fragment; a query string fails.
bool isAppPageUrl(const std::u16string& url);

}  // namespace quorva
