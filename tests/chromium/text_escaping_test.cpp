// Host text on its way to the page: string literals for Runtime.evaluate and UTF-8 for
// message files.
#include <gtest/gtest.h>

#include "platform/webview2/chromium/json_escape.h"

namespace quorva::platform::chromium {
namespace {

TEST(JsStringLiteral, EscapesWhatAJavaScriptStringCannotHoldAsIs) {
    struct Case {
        std::u16string text;
        std::string literal;
    };
    const Case cases[] = {
        {u"", R"("")"},
        {u"plain ascii", R"("plain ascii")"},
        {u"say \"hi\"", R"("say \"hi\"")"},
        {u"back\\slash", R"("back\\slash")"},
        {u"tab\tline\nreturn\r", R"("tab\u0009line\u000areturn\u000d")"},
        {std::u16string(u"nul\0end", 7), R"("nul\u0000end")"},
        {u"\x7f", R"("\u007f")"},
        {u"line\u2028para\u2029", R"("line\u2028para\u2029")"},
        {u"</script>", R"("</script>")"},
        {u"\u00e9\u65e5", "\"\xC3\xA9\xE6\x97\xA5\""},
        {u"\U0001F600", "\"\xF0\x9F\x98\x80\""},
        {u"lone \xD800 high", R"("lone \ud800 high")"},
        {u"lone \xDC00 low", R"("lone \udc00 low")"},
        {u"\xDBFF", R"("\udbff")"},              // high surrogate at the very end
        {u"\xDC00\xD800", R"("\udc00\ud800")"},  // reversed pair: two lone halves
    };
    for (const Case& c : cases) EXPECT_EQ(jsStringLiteral(c.text), c.literal);
}

std::string utf8Of(std::u16string_view json, std::size_t* pieces = nullptr) {
    std::string out;
    writeJsonTextAsUtf8(json, [&](std::string_view piece) {
        EXPECT_FALSE(piece.empty());
        if (pieces) ++*pieces;
        out.append(piece);
        return true;
    });
    return out;
}

TEST(JsonTextAsUtf8, KeepsValuesIncludingUnpairedSurrogates) {
    EXPECT_EQ(utf8Of(u"{\"a\":\"\\u0041\"}"), "{\"a\":\"\\u0041\"}");  // escapes stay as written
    EXPECT_EQ(utf8Of(u"[\"\u00e9\u65e5\U0001F600\"]"),
              "[\"\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80\"]");
    EXPECT_EQ(utf8Of(u"[\"a\xD800z\"]"), "[\"a\\ud800z\"]");
    EXPECT_EQ(utf8Of(u"[\"\xDFFF\"]"), "[\"\\udfff\"]");
    EXPECT_EQ(utf8Of(u"[\"\u2028\x01\"]"), "[\"\xE2\x80\xA8\x01\"]");  // nothing else changes
    EXPECT_EQ(utf8Of(u""), "");
}

TEST(JsonTextAsUtf8, NeverCutsAPairBetweenPieces) {
    // A pair right on the edge of the 64K-unit pieces, one more after it.
    std::u16string json = u"\"" + std::u16string(65535 - 1, u'x') + u"\U0001F600" +
                          std::u16string(70000, u'y') + u"\U0001F601\"";
    std::size_t pieces = 0;
    const std::string utf8 = utf8Of(json, &pieces);
    EXPECT_EQ(pieces, 3u);
    EXPECT_EQ(utf8, "\"" + std::string(65534, 'x') + "\xF0\x9F\x98\x80" + std::string(70000, 'y') +
                        "\xF0\x9F\x98\x81\"");
    int calls = 0;
    EXPECT_FALSE(writeJsonTextAsUtf8(json, [&](std::string_view) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);  // stops at the first failure
}

}  // namespace
}  // namespace quorva::platform::chromium
