/*
 * Checks, without a browser, how a UTF-16 header block is split into UTF-8 name and value pairs
 * and which reason phrases are accepted. Lines that can't be used drop out one by one, while the
 * good ones keep their order.
 */
#include <gtest/gtest.h>

#include "platform/webview2/chromium/http_headers.h"

namespace quorva::platform::chromium {
namespace {

TEST(HeaderBlock, ParsesTheHostsHeaderText) {
    const std::u16string block =
        u"Content-Type: text/html; charset=utf-8\r\n"
        u"X-Content-Type-Options: nosniff\r\n"
        u"Content-Security-Policy: default-src 'none'; script-src 'self'\r\n"
        u"Access-Control-Allow-Origin: https://app.kestrune.invalid\r\n";
    const std::vector<HttpHeader> expected = {
        {"Content-Type", "text/html; charset=utf-8"},
        {"X-Content-Type-Options", "nosniff"},
        {"Content-Security-Policy", "default-src 'none'; script-src 'self'"},
        {"Access-Control-Allow-Origin", "https://app.kestrune.invalid"},
    };
    EXPECT_EQ(parseHeaderBlock(block), expected);
}

TEST(HeaderBlock, LeavesOutLinesTheBrowserWouldRefuse) {
    struct Case {
        std::u16string block;
        std::vector<HttpHeader> headers;
    };
    // Each row pairs a block with what must survive of it: from "no colon here" followed by "Ok:
    // 1" only Ok remains, so one bad line does not cost its neighbours. An empty value is kept, an
    // empty name is not.
    const Case cases[] = {
        {u"", {}},
        {u"\r\n\r\n", {}},
        {u"A: 1\nB:2", {{"A", "1"}, {"B", "2"}}},  // bare LF, no final newline
        {u"Padded:   value  \t\r\n", {{"Padded", "value"}}},
        {u"Empty:\r\n", {{"Empty", ""}}},
        {u"Colon: a:b:c\r\n", {{"Colon", "a:b:c"}}},
        {u"no colon here\r\nOk: 1\r\n", {{"Ok", "1"}}},
        {u": no name\r\n", {}},
        {u"Bad Name: x\r\nBad(Name): y\r\n", {}},
        {u"X: a\rb\r\n", {}},  // a lone CR inside the value
        {u"X: bell\a\r\n", {}},
        {u"X: caf\u00e9\r\n", {{"X", "caf\xC3\xA9"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(parseHeaderBlock(c.block), c.headers);
}

TEST(ReasonPhrase, MustFitOnAStatusLine) {
    EXPECT_TRUE(isValidReasonPhrase("OK"));
    EXPECT_TRUE(isValidReasonPhrase("Blocked"));
    EXPECT_TRUE(isValidReasonPhrase("Not Found\twith tab"));
    EXPECT_FALSE(isValidReasonPhrase("OK\r\nX-Injected: 1"));
    // The explicit length 4 keeps the NUL inside the string; built from the literal alone it would
    // end after "nul" and hold nothing to refuse.
    EXPECT_FALSE(isValidReasonPhrase(std::string("nul\0", 4)));
}

}  // namespace
}  // namespace quorva::platform::chromium
