/*
 * Builds the address of the app page and tests other addresses against it.
 */
#include "resources/app_page.h"

#include "resources/origins.h"

namespace quorva {

std::u16string appPageUrl() { return std::u16string(APP_ORIGIN) + u"index.html"; }

bool isAppPageUrl(const std::u16string& url) {
    const std::u16string page = appPageUrl();
    // The prefix alone would also accept "index.html.txt"; the size test keeps the index in range.
    return url.starts_with(page) && (url.size() == page.size() || url[page.size()] == u'#');
}

}  // namespace quorva
