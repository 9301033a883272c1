/*
 * Decides whether a paused request is one the host asked to see. The browser's resource type is
 * first turned into a WebView2 context; anyFilterMatches then looks for a filter whose context and
 * URI pattern both fit. The functions keep no state between calls.
 */
#include "platform/webview2/chromium/resource_filter.h"

#include <utility>

namespace quorva::platform::chromium {

COREWEBVIEW2_WEB_RESOURCE_CONTEXT resourceContextOf(std::string_view type) {
    static constexpr std::pair<std::string_view, COREWEBVIEW2_WEB_RESOURCE_CONTEXT> TABLE[] = {
        {"Document", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT},
        {"Stylesheet", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_STYLESHEET},
        {"Image", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_IMAGE},
        {"Media", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_MEDIA},
        {"Font", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_FONT},
        {"Script", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_SCRIPT},
        {"XHR", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_XML_HTTP_REQUEST},
        {"Fetch", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_FETCH},
        {"TextTrack", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_TEXT_TRACK},
        {"EventSource", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_EVENT_SOURCE},
        {"WebSocket", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_WEBSOCKET},
        {"Manifest", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_MANIFEST},
        {"SignedExchange", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_SIGNED_EXCHANGE},
        {"Ping", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_PING},
        {"CSPViolationReport", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_CSP_VIOLATION_REPORT},
    };
    // Names are compared exactly, case included, so "image" would come out as OTHER.
    for (const auto& [name, context] : TABLE)
        if (name == type) return context;
    return COREWEBVIEW2_WEB_RESOURCE_CONTEXT_OTHER;
}

bool uriMatchesPattern(std::u16string_view pattern, std::u16string_view uri) {
    // Greedy with one backtrack point: the last '*' seen.
    std::size_t p = 0, u = 0;
    std::size_t star = std::u16string_view::npos, resume = 0;
    while (u < uri.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == uri[u])) {
            ++p, ++u;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            // The star first stands for an empty run; its place and the current URI position are
            // kept for a later retry.
            star = p++;
            resume = u;
        } else if (star != std::u16string_view::npos) {
            // On a mismatch the last star takes one more character and matching restarts just
            // after it. With "*ab" over "aab", the first try fails at the second 'a'; resume moves
            // from 0 to 1 and "ab" then fits. Earlier stars need no retry, as the last one can
            // absorb whatever they would have.
            p = star + 1;
            u = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    // The URI is used up, so the pattern fits only if nothing but stars remained of it.
    return p == pattern.size();
}

bool anyFilterMatches(const std::vector<ResourceFilter>& filters, std::u16string_view uri,
                      COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
    for (const ResourceFilter& filter : filters) {
        // ALL fits whatever the context; the cheap context test spares the pattern scan for other
        // kinds. An empty filter list matches nothing.
        const bool kind =
            filter.context == COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL || filter.context == context;
        if (kind && uriMatchesPattern(filter.pattern, uri)) return true;
    }
    return false;
}

}  // namespace quorva::platform::chromium
