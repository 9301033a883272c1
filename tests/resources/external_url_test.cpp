#include "resources/external_url.h"

#include <gtest/gtest.h>

#include "platform/encoding/text_encoding.h"

namespace quorva {
namespace {

const std::u16string LONGEST = u"https://example.com/" + std::u16string(8192 - 20, u'a');

TEST(ExternalUrl, AcceptsHttpAndHttpsAddressesWithAHost) {
    for (const std::u16string& url : {
             std::u16string(u"https://example.com/"),
             std::u16string(u"http://example.com"),
             std::u16string(u"HTTPS://EXAMPLE.COM/Path"),
             std::u16string(u"hTTp://example.com/"),
             std::u16string(u"https://example.com:8443/x"),
             std::u16string(u"https://example.com:0/"),
             std::u16string(u"https://example.com:65535"),
             std::u16string(u"https://example.com:/"),  // empty port: the default
             std::u16string(u"https://[::1]:8080/"),
             std::u16string(u"https://[2001:db8::1]"),
             std::u16string(u"https://example.com/a@b"),  // "@" in the path
             std::u16string(u"https://example.com/?q=a:b&c=%20#frag"),
             std::u16string(u"https://@example.com/"),  // empty user name and password
             std::u16string(u"https://:@example.com/"),
             std::u16string(u"https://例え.jp/パス"),
             LONGEST,
         }) {
        EXPECT_TRUE(isAllowedExternalUrl(url)) << toUtf8(url);
    }
}

TEST(ExternalUrl, RefusesEverythingElse) {
    const std::pair<const char*, std::u16string> cases[] = {
        {"empty", u""},
        {"8,193 units", LONGEST + u"a"},
        {"mailto", u"mailto:someone@example.com"},
        {"ftp", u"ftp://example.com/"},
        {"file", u"file:///C:/Windows/win.ini"},
        {"javascript", u"javascript:alert(1)"},
        {"no scheme", u"example.com/path"},
        {"scheme with a space", u"https ://example.com/"},
        {"leading space", u" https://example.com/"},
        {"user name", u"https://user@example.com/"},
        {"user name and password", u"https://user:secret@example.com/"},
        {"password only", u"https://:secret@example.com/"},
        {"user name behind a query", u"https://example.com?next=a@b"},
        {"two @", u"https://@evil.example@example.com/"},
        {"line feed", u"https://example.com/\nx"},
        {"carriage return", u"https://exa\rmple.com/"},
        {"NUL", std::u16string(u"https://example.com/\0x", 22)},
        {"tab", u"https://example.com/\tx"},
        {"escape", u"https://example.com/\x1b[0m"},
        {"delete", u"https://example.com/\x7f"},
        {"space", u"https://example.com/a b"},
        {"quotation mark", u"https://example.com/\" --new-window"},
        {"no //", u"https:example.com"},
        {"one /", u"https:/example.com"},
        {"backslashes", u"https:\\\\example.com"},
        {"nothing after //", u"https://"},
        {"no host before the path", u"https:///path"},
        {"no host before the port", u"https://:443/"},
        {"no host before the query", u"https://?q=1"},
        {"no host before the fragment", u"https://#top"},
        {"port too large", u"https://example.com:65536/"},
        {"port far too large", u"https://example.com:99999999999999999999/"},
        {"port not a number", u"https://example.com:8o/"},
        {"negative port", u"https://example.com:-1/"},
        {"unclosed IPv6 host", u"https://[::1/"},
        {"empty IPv6 host", u"https://[]/"},
        {"text after an IPv6 host", u"https://[::1]x/"},
    };
    for (const auto& [name, url] : cases) EXPECT_FALSE(isAllowedExternalUrl(url)) << name;
}

}  // namespace
}  // namespace quorva
