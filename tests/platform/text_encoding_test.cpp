/*
 * Exercises the conversions between UTF-8, Shift-JIS and UTF-16, by tables of chosen sequences and
 * by loops that move or enumerate them. With flag 0 `toWide` puts U+FFFD in place of invalid
 * input; with MB_ERR_INVALID_CHARS the whole result is empty instead. The validators and
 * `appendValidUtf8` are compared with those same conversions, so a change to what one of them
 * accepts has to be made in the others too.
 */
#include "platform/encoding/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace quorva {
namespace {

struct Utf8Case {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    // A string rather than a plain pointer, so that the `Nul` case can carry a zero byte with its
    // length of 3.
    std::string bytes;
    std::u16string lenient;  // strict gives the same when `valid`, nothing otherwise
    bool valid;
};

class Utf8ToWide : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToWide, StrictAndLenient) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(toWide(c.bytes, CP_UTF8, 0), c.lenient);
    EXPECT_EQ(toWide(c.bytes, CP_UTF8, MB_ERR_INVALID_CHARS), c.valid ? c.lenient : u"");
    EXPECT_EQ(isValidUtf8(c.bytes), c.valid);
    // The UTF-8 to UTF-8 copy replaces exactly what the lenient conversion replaces.
    std::string copied = "<";
    // The `<` already there shows that the function appends and keeps what the string held.
    appendValidUtf8(copied, c.bytes);
    EXPECT_EQ(copied, "<" + toUtf8(c.lenient));
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8ToWide,
    testing::Values(
        Utf8Case{"Ascii", "Ab~\x7F", u"Ab~\x7F", true},
        Utf8Case{"Nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3), true},
        Utf8Case{"TwoByteBounds", "\xC2\x80\xDF\xBF", u"\u0080\u07FF", true},
        Utf8Case{"ThreeByteBounds", "\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF",
                 u"\u0800\uD7FF\uE000\uFFFF", true},
        Utf8Case{"Hiragana", "\xE3\x81\x82", u"\u3042", true},
        Utf8Case{"FourByteLowest", "\xF0\x90\x80\x80", {0xD800, 0xDC00}, true},
        Utf8Case{"FourByteEmoji", "\xF0\x9F\x98\x80", {0xD83D, 0xDE00}, true},
        Utf8Case{"FourByteHighest", "\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}, true},
        // Each maximal ill-formed subpart becomes one U+FFFD.
        Utf8Case{"OverlongC0", "\xC0\x80", u"\uFFFD\uFFFD", false},
        Utf8Case{"OverlongC1", "\xC1\xBF", u"\uFFFD\uFFFD", false},
        Utf8Case{"OverlongThreeByte", "\xE0\x9F\xBF", u"\uFFFD\uFFFD\uFFFD", false},
        Utf8Case{"OverlongFourByte", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
        Utf8Case{"HighSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
        Utf8Case{"LowSurrogate", "\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD", false},
        Utf8Case{"Above10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
        Utf8Case{"LeadF5", "\xF5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
        Utf8Case{"LeadFF", "a\xFF", u"a\uFFFD", false},
        Utf8Case{"LoneContinuation", "\x80" "a", u"\uFFFDa", false},
        Utf8Case{"TruncatedAtEnd", "a\xE3\x81", u"a\uFFFD", false},
        Utf8Case{"TruncatedBeforeAscii", "\xE3\x81" "a", u"\uFFFDa", false},
        Utf8Case{"TruncatedFourByte", "\xF0\x9F\x98" "a", u"\uFFFDa", false},
        Utf8Case{"TruncatedBeforeLead", "\xC3\xC3\xA9", u"\uFFFD\u00E9", false}),
    [](const testing::TestParamInfo<Utf8Case>& info) { return info.param.name; });

TEST(TextEncoding, EmptyInputAndUnsupportedCodePagesGiveNothing) {
    EXPECT_EQ(toWide("", CP_UTF8, 0), u"");
    EXPECT_EQ(toWide("", CP_SHIFT_JIS, 0), u"");
    // Plain ASCII is refused as well: the code page decides, not the bytes.
    EXPECT_EQ(toWide("abc", 1252, 0), u"");
    EXPECT_EQ(toUtf8(u""), "");
}

// The block-wise ASCII paths must hand over to the general path at any offset.
TEST(TextEncoding, NonAsciiAtEveryOffsetOfAnAsciiRun) {
    for (size_t at = 0; at < 20; ++at) {
        std::string bytes(20, 'a');
        // 0x80 can only continue a sequence, never start one, so it costs exactly one U+FFFD and
        // the length stays 20.
        bytes[at] = '\x80';
        std::u16string replaced(20, u'a');
        replaced[at] = u'\uFFFD';
        EXPECT_EQ(toWide(bytes, CP_UTF8, 0), replaced) << at;
        EXPECT_EQ(toWide(bytes, CP_UTF8, MB_ERR_INVALID_CHARS), u"") << at;

        const std::string utf8 = std::string(at, 'a') + "\xE3\x81\x82" + std::string(12, 'b');
        const std::u16string wide = std::u16string(at, u'a') + u"\u3042" + std::u16string(12, u'b');
        EXPECT_EQ(toWide(utf8, CP_UTF8, MB_ERR_INVALID_CHARS), wide) << at;
        EXPECT_EQ(toUtf8(wide), utf8) << at;
    }
}

// Long input is converted through a buffer of a few thousand units: a pair, or a run of
// ASCII, must come out whole on either side of wherever that buffer fills.
TEST(TextEncoding, SequencesAroundEveryBufferBoundaryOfALongInput) {
    // The emoji takes units `at` and `at + 1`: with `at` 2047 it would lie across a boundary at
    // 2048. The equal run behind it carries the input past 4000 units.
    for (size_t at = 2000; at < 2100; ++at) {
        const std::string utf8 = std::string(at, 'a') + "\xF0\x9F\x98\x80\xE3\x81\x82" + std::string(at, 'b');
        const std::u16string wide = std::u16string(at, u'a') + u"\U0001F600\u3042" + std::u16string(at, u'b');
        EXPECT_EQ(toWide(utf8, CP_UTF8, MB_ERR_INVALID_CHARS), wide) << at;
        const std::string sjis = std::string(at, 'a') + "\x82\xA0\xB1" + std::string(at, 'b');
        EXPECT_EQ(toWide(sjis, CP_SHIFT_JIS, MB_ERR_INVALID_CHARS),
                  std::u16string(at, u'a') + u"\u3042\uFF71" + std::u16string(at, u'b'))
            << at;
    }
}

TEST(TextEncoding, EveryScalarValueSurvivesTheRoundTrip) {
    std::u16string wide;
    size_t utf8Size = 0;
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF) continue;
        if (code < 0x10000) {
            wide += static_cast<char16_t>(code);
        } else {
            // U+1F600 gives 0xF600 after the subtraction; its upper bits are 0x3D, hence 0xD83D,
            // and the lower ten are 0x200, hence 0xDE00. The second line needs no subtraction, as
            // 0x10000 has none of the lower ten bits set.
            wide += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            wide += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        }
        // Counted from the code ranges alone, so a wrong length shows even if both converters
        // agree on it.
        utf8Size += code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    }
    const std::string utf8 = toUtf8(wide);
    EXPECT_EQ(utf8.size(), utf8Size);
    EXPECT_EQ(toWide(utf8, CP_UTF8, MB_ERR_INVALID_CHARS), wide);
}

TEST(TextEncoding, UnpairedSurrogatesBecomeReplacementCharacters) {
    const std::string replacement = "\xEF\xBF\xBD";
    const struct {
        std::u16string wide;
        std::string utf8;
    } cases[] = {
        {{0xD800}, replacement},
        {{0xDC00}, replacement},
        {{u'a', 0xD83D, u'b'}, "a" + replacement + "b"},
        {{0xDE00, 0xD83D}, replacement + replacement},
        {{0xDE00, 0xDE00}, replacement + replacement},
        {{0xD83D, 0xD83D, 0xDE00}, replacement + "\xF0\x9F\x98\x80"},
        {{0xD83D, 0xDE00, 0xDE00}, "\xF0\x9F\x98\x80" + replacement},
        {{0x07FF, 0x0800, 0xFFFF}, "\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toUtf8(c.wide), c.utf8) << testing::PrintToString(c.utf8);
        // The expected text doubles as the validity flag. This holds as long as no row contains a
        // genuine U+FFFD, which is valid UTF-16.
        EXPECT_EQ(isValidUtf16(c.wide), c.utf8.find(replacement) == std::string::npos);
    }
}

}  // namespace
}  // namespace quorva

namespace quorva {
namespace {

// The validator must agree with the strict converter on every short sequence, whatever it
// starts with or is cut off by: ASCII before it, then all 1-3 byte sequences and the
// 4-byte ones around every lead byte's limits.
TEST(TextEncoding, ValidatorAgreesWithTheStrictConverter) {
    auto agree = [](const std::string& bytes) {
        // An empty strict result means rejection only for non-empty input, as the empty string
        // converts to nothing too. The callers pass at least one byte.
        return isValidUtf8(bytes) == !toWide(bytes, CP_UTF8, MB_ERR_INVALID_CHARS).empty();
    };
    const std::string prefix = "0123456789abcdef";
    for (unsigned a = 0x01; a <= 0xFF; ++a) {
        ASSERT_TRUE(agree(prefix + char(a))) << a;
        for (unsigned b = 0; b <= 0xFF; ++b) {
            ASSERT_TRUE(agree(prefix + char(a) + char(b))) << a << ' ' << b;
            if (a < 0xC0) continue;
            // 0x80 and 0xBF are the ends of the continuation range, 0x7F and 0xC0 the values just
            // outside it.
            for (unsigned c : {0x00u, 0x41u, 0x7Fu, 0x80u, 0x9Fu, 0xA0u, 0xBFu, 0xC0u, 0xFFu}) {
                ASSERT_TRUE(agree(prefix + char(a) + char(b) + char(c))) << a << ' ' << b << ' ' << c;
                if (a >= 0xF0) {
                    // Without the prefix the lead byte stands at offset 0. F0 9F 80 80 is a whole
                    // character here, while F0 80 80 80 is overlong and both functions must refuse
                    // it.
                    ASSERT_TRUE(agree(std::string{char(a), char(b), char(c), '\x80', 'x'}));
                }
            }
        }
    }
}

}  // namespace
}  // namespace quorva
