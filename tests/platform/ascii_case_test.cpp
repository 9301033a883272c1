/*
 * Checks prefix and equality comparison of UTF-16 text that ignores case for A to Z only.
 */
#include "platform/encoding/ascii_case.h"

#include <gtest/gtest.h>

namespace quorva {
namespace {

// The accented pair is also 0x20 apart, so folding by that bit alone would wrongly match it.
TEST(AsciiCase, OnlyAsciiLettersFold) {
    const struct {
        std::u16string_view text;
        // Serves as the second operand of the equality check too.
        std::u16string_view prefix;
        bool starts;
        bool equal;
    } cases[] = {
        {u"\\\\?\\unc\\x", u"\\\\?\\UNC\\", true, false},
        {u"abc", u"", true, false},
        {u"ab", u"abc", false, false},
        {u"\u00e4bc", u"\u00c4B", false, false},
        {u"WSL.localhost", u"wsl.LOCALHOST", true, true},
        {u"[", u"{", false, false},  // 0x5B and 0x7B are 0x20 apart but no letters
        {u"", u"", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(startsWithIgnoringAsciiCase(c.text, c.prefix), c.starts);
        EXPECT_EQ(equalsIgnoringAsciiCase(c.text, c.prefix), c.equal);
    }
}

}  // namespace
}  // namespace quorva
