/*
 * Pins down which UTF-16 texts isJsonText takes as one complete JSON value. One table lists texts
 * that must pass, a second lists near misses that must fail, and a last test feeds it nesting too
 * deep for a parser that spends a call frame per level. Each case is a single call, with no state
 * carried over to the next.
 */
#include <gtest/gtest.h>

#include "platform/webview2/chromium/json_check.h"

namespace quorva::platform::chromium {
namespace {

TEST(JsonCheck, AcceptsWhatJsonParseAccepts) {
    const std::u16string valid[] = {
        u"{}",
        u"[]",
        u"0",
        u"-0",
        u"1.5e+10",
        u"-12.25E-3",
        u"true",
        u"false",
        u"null",
        u"\"\"",
        u" \t\r\n{ \"a\" : [ 1 , { } , [ ] , \"x\" ] } \n",
        u"{\"type\":\"document\",\"__proto__\":{\"polluted\":true}}",
        u"\"\\\" \\\\ \\/ \\b \\f \\n \\r \\t \\u00e9 \\uD800\"",
        u"\"raw \xD800 lone surrogate\"",  // JavaScript strings hold them
        u"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
    };
    // The copy into std::string cuts each 16-bit unit down to a char, so the lone surrogate prints
    // garbled; the copy only labels a failure.
    for (const auto& text : valid)
        EXPECT_TRUE(isJsonText(text)) << std::string(text.begin(), text.end());
}

TEST(JsonCheck, RefusesEverythingElse) {
    const std::u16string invalid[] = {
        u"",
        u"   ",
        u"{",
        u"}",
        u"[1,]",
        u"[,1]",
        u"{\"a\":1,}",
        u"{\"a\" 1}",
        u"{a:1}",
        u"{\"a\":}",
        u"[1 2]",
        u"01",
        u"1.",
        u".5",
        u"-",
        u"1e",
        u"+1",
        u"NaN",
        u"Infinity",
        u"tru",
        u"nulls",
        u"'single'",
        u"\"unterminated",
        u"\"bad \\x escape\"",
        u"\"short \\u12\"",
        u"\"tab\tinside\"",
        u"\"newline\ninside\"",
        u"{} {}",
        u"[] x",
        u"{\"a\":1}]",
        u"[{]}",
        u"// comment\n1",
        u"[" + std::u16string(100000, u'['),
    };
    // The last entry is 100001 opening brackets, so a failure prints 40 units at most. The min
    // also keeps the end iterator in range for shorter texts, the empty one included.
    for (const auto& text : invalid)
        EXPECT_FALSE(isJsonText(text))
            << std::string(text.begin(), text.begin() + std::min<std::size_t>(text.size(), 40));
}

TEST(JsonCheck, HandlesDeepNestingWithoutRecursion) {
    const std::u16string deep = std::u16string(200000, u'[') + std::u16string(200000, u']');
    EXPECT_TRUE(isJsonText(deep));
}

}  // namespace
}  // namespace quorva::platform::chromium
