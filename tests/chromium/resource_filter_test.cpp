/*
 * Pins how a request is matched against resource filters: a resource type name becomes a WebView2
 * context, a URI is compared with a wildcard pattern, and a filter list is asked whether one entry
 * accepts both. The tests are tables of literal inputs with no browser and no shared state, so a
 * failure points at one function. The last test builds on the second, since a filter needs its
 * pattern as well as its context to match.
 */
#include <gtest/gtest.h>

#include "platform/webview2/chromium/resource_filter.h"

namespace quorva::platform::chromium {
namespace {

TEST(ResourceContext, MapsTheBrowsersResourceTypes) {
    // Names compare exactly. The lower case "document" falls to OTHER, as do the empty string and
    // names without a context of their own here, such as Preflight.
    const std::pair<const char*, COREWEBVIEW2_WEB_RESOURCE_CONTEXT> cases[] = {
        {"Document", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT},
        {"Stylesheet", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_STYLESHEET},
        {"Image", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_IMAGE},
        {"Media", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_MEDIA},
        {"Font", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_FONT},
        {"Script", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_SCRIPT},
        {"XHR", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_XML_HTTP_REQUEST},  // fetch() arrives so too
        {"Fetch", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_FETCH},
        {"TextTrack", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_TEXT_TRACK},
        {"EventSource", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_EVENT_SOURCE},
        {"WebSocket", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_WEBSOCKET},
        {"Manifest", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_MANIFEST},
        {"SignedExchange", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_SIGNED_EXCHANGE},
        {"Ping", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_PING},
        {"CSPViolationReport", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_CSP_VIOLATION_REPORT},
        {"Preflight", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_OTHER},
        {"Prefetch", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_OTHER},
        {"Other", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_OTHER},
        {"", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_OTHER},
        {"document", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_OTHER},
    };
    for (const auto& [type, context] : cases) EXPECT_EQ(resourceContextOf(type), context) << type;
}

TEST(UriPattern, MatchesWildcardsOverTheWholeUri) {
    // A star takes a run of units, which may be empty or contain slashes, and a question mark
    // takes exactly one, so "?.png" fits a.png but not ab.png. The pattern must cover the URI to
    // its end: "*.png" fails once "?x" follows. Letter case counts, and the parts between stars
    // must appear in their order.
    const struct {
        const char16_t* pattern;
        const char16_t* uri;
        bool matches;
    } cases[] = {
        {u"*", u"https://app.kestrune.invalid/index.html", true},
        {u"*", u"", true},
        {u"https://app.kestrune.invalid/*", u"https://app.kestrune.invalid/js/app.js", true},
        {u"https://app.kestrune.invalid/*", u"https://doc.kestrune.invalid/a.png", false},
        {u"*.png", u"https://doc.kestrune.invalid/img/a.png", true},
        {u"*.png", u"https://doc.kestrune.invalid/img/a.png?x", false},
        {u"https://*.invalid/?.png", u"https://doc.kestrune.invalid/a.png", true},
        {u"https://*.invalid/?.png", u"https://doc.kestrune.invalid/ab.png", false},
        {u"*a*b*c*", u"xxaxxbxxcxx", true},
        {u"*a*b*c*", u"xxaxxcxxbxx", false},
        {u"exact", u"exact", true},
        {u"exact", u"Exact", false},
        {u"", u"", true},
        {u"", u"x", false},
    };
    for (const auto& c : cases) EXPECT_EQ(uriMatchesPattern(c.pattern, c.uri), c.matches);
}

TEST(UriPattern, AnyFilterNeedsItsContextToo) {
    // The first entry takes images alone, the second takes every context through ALL.
    const std::vector<ResourceFilter> filters = {
        {u"https://doc.kestrune.invalid/*", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_IMAGE},
        {u"https://app.kestrune.invalid/*", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL},
    };
    EXPECT_TRUE(anyFilterMatches(filters, u"https://doc.kestrune.invalid/a.png",
                                 COREWEBVIEW2_WEB_RESOURCE_CONTEXT_IMAGE));
    // The first filter matches by pattern only and the second by context only. Halves of two
    // filters do not add up to a match.
    EXPECT_FALSE(anyFilterMatches(filters, u"https://doc.kestrune.invalid/a.png",
                                  COREWEBVIEW2_WEB_RESOURCE_CONTEXT_SCRIPT));
    EXPECT_TRUE(anyFilterMatches(filters, u"https://app.kestrune.invalid/a.js",
                                 COREWEBVIEW2_WEB_RESOURCE_CONTEXT_SCRIPT));
    // An empty list matches nothing; it does not stand for "no restriction".
    EXPECT_FALSE(anyFilterMatches({}, u"https://app.kestrune.invalid/",
                                  COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT));
}

}  // namespace
}  // namespace quorva::platform::chromium
