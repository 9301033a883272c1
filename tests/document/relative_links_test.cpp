/*
 * Checks with tables of input and expected output how link text becomes a relative path with
 * backslashes: percent escapes are decoded, paths that would leave the folder are refused, and a
 * normalized form drops empty and dot components. In all three functions an empty string means
 * refusal, so an empty input gives the same answer as a refused one.
 */
#include "document/relative_links.h"

#include <gtest/gtest.h>

#include "platform/encoding/text_encoding.h"

namespace quorva {
namespace {

// One bad escape empties the whole result instead of being kept as literal text: "%E8%A6" holds
// two bytes of a three-byte character and gives "". A plus sign stays a plus, unlike in form
// encoding.
TEST(PercentDecode, EscapesAreUtf8AndMustBeComplete) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"b.md", u"b.md"},
        {u"a%20b.md", u"a b.md"},
        {u"a+b.md", u"a+b.md"},
        {u"%41%62", u"Ab"},
        {u"%E8%A6%8B%E5%87%BA%E3%81%97", u"見出し"},
        {u"%e8%a6%8b", u"見"},
        {u"見出し", u"見出し"},
        {u"sub%2Fc.md", u"sub/c.md"},
        {u"%25", u"%"},
        {u"%00.md", u""},
        {u"%zz.md", u""},
        {u"%4.md", u""},
        {u"%4", u""},
        {u"a%", u""},
        {u"%FF.md", u""},
        {u"%E8%A6", u""},
        {u"%C0%AF", u""},  // an overlong "/"
        {u"", u""},
    };
    for (const auto& [text, decoded] : cases) EXPECT_EQ(percentDecode(text), decoded) << toUtf8(text);
}

// The checks must see decoded text, since "%2e%2e/x.md" and "%2Fx.md" are refused like their plain
// spellings. Components ending in a dot or space are refused, yet a lone "." passes and doubled
// separators are kept.
TEST(RelativeLinkPath, OnlyPlainPathsBelowTheFolder) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"b.md", u"b.md"},
        {u"sub/c.md", u"sub\\c.md"},
        {u"./sub//c.md", u".\\sub\\\\c.md"},
        {u"sub%2Fc.md", u"sub\\c.md"},
        {u"sub%5Cc.md", u"sub\\c.md"},
        {u"README", u"README"},
        {u"a%20b.md", u"a b.md"},
        {u"../x.md", u""},
        {u"sub/../../x.md", u""},
        {u"%2e%2e/x.md", u""},
        {u"..", u""},
        {u"/x.md", u""},
        {u"\\x.md", u""},
        {u"%2Fx.md", u""},
        {u"C:/x.md", u""},
        {u"file:x.md", u""},
        {u"https://example.com/x.md", u""},
        {u"x.md?v=1", u""},
        {u"x%3Fv=1", u""},
        {u"a.md.", u""},
        {u"sub./a.md", u""},
        {u"a.md ", u""},
        {u"sub /a.md", u""},
        {u"...", u""},
        {u"%00.md", u""},
        {u"", u""},
    };
    for (const auto& [text, relative] : cases) EXPECT_EQ(relativeLinkPath(text), relative) << toUtf8(text);
}

// Unlike relativeLinkPath, this drops "." and empty components, so "./img//a.png" and
// "img/./a.png" share one key. Letter case is kept, and device names such as "con" pass.
TEST(NormalizeRelativePath, ComponentsJoinedBySingleSeparators) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"img/./a.png", u"img\\a.png"},
        {u"./img//a.png", u"img\\a.png"},
        {u"img/", u"img"},
        {u"nul.png", u"nul.png"},
        {u"con", u"con"},
        {u"Img/A.PNG", u"Img\\A.PNG"},
        {u".", u""},
        {u"./", u""},
        {u"", u""},
        {u"a<b.png", u""},
        {u"a*.png", u""},
        {u"a%7Cb.png", u""},
        {u"a%09b.png", u""},
        {u"../a.png", u""},
    };
    for (const auto& [text, key] : cases) EXPECT_EQ(normalizeRelativePath(text), key) << toUtf8(text);
}

}  // namespace
}  // namespace quorva
