// Which paused requests the host asked to see: the filters of AddWebResourceRequestedFilter
// and the resource kinds the browser reports.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/webview2/WebView2.h"

namespace quorva::platform::chromium {

// The DevTools resource type of a paused request as a WebView2 resource context. Script
// fetch() arrives as "XHR", so it maps to XML_HTTP_REQUEST like XMLHttpRequest does (as do
// CORS preflights); unknown and newer kinds are OTHER.
COREWEBVIEW2_WEB_RESOURCE_CONTEXT resourceContextOf(std::string_view resourceType);

// `pattern` over the whole URI: '*' stands for any run of characters, '?' for one;
// everything else must match exactly.
bool uriMatchesPattern(std::u16string_view pattern, std::u16string_view uri);

struct ResourceFilter {
    std::u16string pattern;
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT context;
};

bool anyFilterMatches(const std::vector<ResourceFilter>& filters, std::u16string_view uri,
                      COREWEBVIEW2_WEB_RESOURCE_CONTEXT context);

}  // namespace quorva::platform::chromium
