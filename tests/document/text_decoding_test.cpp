/*
 * Runs decodeText over byte strings and compares the UTF-8 text and the encoding name it reports.
 * The cases fix the order of decisions: a UTF-16 mark wins first, then a NUL byte refuses the
 * input, then valid UTF-8 is taken, and what remains is read as Shift-JIS. Malformed UTF-16 or
 * Shift-JIS characters become U+FFFD instead of failing the decode.
 */
#include "document/text_decoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorva {
namespace {

struct DecodeCase {
    // Becomes part of the generated test's name, so it must be unique in the suite and made of
    // characters that GoogleTest accepts there.
    const char* name;
    std::string bytes;
    std::optional<std::string> text;  // nothing: the decode fails
    std::string encoding;
};

class DecodeText : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeText, Decodes) {
    const DecodeCase& c = GetParam();
    // Both outputs start with a marker, because a failed decode must leave the caller's strings as
    // they were.
    std::string text = "untouched";
    std::string encoding = "untouched";
    const bool decoded = decodeText(c.bytes, text, encoding);
    ASSERT_EQ(decoded, c.text.has_value());
    EXPECT_EQ(text, c.text.value_or("untouched"));
    // For a failing case the encoding given in the table is not looked at, which is why those rows
    // leave it empty.
    EXPECT_EQ(encoding, c.text ? c.encoding : "untouched");
}

using namespace std::string_literals;

// Byte strings with an embedded NUL need the s suffix, or they would be cut at the first NUL. In
// Utf16MarkThenUtf8Mark the bytes EF BB form the single unit 0xBBEF. In Utf8WithOneBadByte the
// four bytes regroup as the pairs E3 81 and 82 80, the second of which has no character and gives
// U+FFFD. In InvalidShiftJis the 0x40 after the bad 0x85 survives as "@".
INSTANTIATE_TEST_SUITE_P(
    Files, DecodeText,
    testing::Values(
        DecodeCase{"Empty", "", "", "UTF-8"},
        DecodeCase{"Utf8MarkAlone", "\xEF\xBB\xBF", "", "UTF-8"},
        DecodeCase{"Utf16LeMarkAlone", "\xFF\xFE", "", "UTF-16 LE"},
        DecodeCase{"Utf16BeMarkAlone", "\xFE\xFF", "", "UTF-16 BE"},
        DecodeCase{"Utf16LeOddLength", "\xFF\xFE\x41", std::nullopt, ""},
        DecodeCase{"Utf16BeOddLength", "\xFE\xFF\x30\x42\x41", std::nullopt, ""},
        DecodeCase{"Utf16Le", "\xFF\xFE\x41\x00\x42\x30"s, "A\xE3\x81\x82", "UTF-16 LE"},
        DecodeCase{"Utf16Be", "\xFE\xFF\x00\x41\x30\x42"s, "A\xE3\x81\x82", "UTF-16 BE"},
        DecodeCase{"Utf16BeSurrogatePair", "\xFE\xFF\xD8\x3D\xDE\x00"s, "\xF0\x9F\x98\x80",
                   "UTF-16 BE"},
        DecodeCase{"Utf16LeZeroUnit", "\xFF\xFE\x41\x00\x00\x00"s, std::nullopt, ""},
        DecodeCase{"Utf16LeUnpairedHighSurrogate", "\xFF\xFE\x00\xD8\x41\x00"s, "\xEF\xBF\xBD" "A",
                   "UTF-16 LE"},
        // Neither the UTF-8 mark nor a NUL test comes before a UTF-16 mark.
        DecodeCase{"Utf16MarkThenUtf8Mark", "\xFF\xFE\xEF\xBB"s, "\xEB\xAF\xAF", "UTF-16 LE"},
        DecodeCase{"Utf16WithoutMark", "\x41\x00\x42\x00"s, std::nullopt, ""},
        DecodeCase{"NulInTheMiddle", "# Title\n\0text"s, std::nullopt, ""},
        DecodeCase{"NulAfterUtf8Mark", "\xEF\xBB\xBF\0"s, std::nullopt, ""},
        DecodeCase{"NulInShiftJis", "\x82\xA0\0"s, std::nullopt, ""},
        DecodeCase{"Utf8", "# \xE6\x97\xA5\r\n\xF0\x9F\x98\x80",
                   "# \xE6\x97\xA5\r\n\xF0\x9F\x98\x80", "UTF-8"},
        DecodeCase{"Utf8MarkRemoved", "\xEF\xBB\xBF# a", "# a", "UTF-8"},
        DecodeCase{"Utf8MarkRemovedOnce", "\xEF\xBB\xBF\xEF\xBB\xBF" "a", "\xEF\xBB\xBF" "a",
                   "UTF-8"},
        DecodeCase{"ShiftJis", "\x82\xA0", "\xE3\x81\x82", "Shift-JIS"},
        DecodeCase{"ShiftJisAfterUtf8Mark", "\xEF\xBB\xBF\x82\xA0", "\xE3\x81\x82", "Shift-JIS"},
        DecodeCase{"ShiftJisText", "# \x93\xFA\x96\x7B\x8C\xEA\r\n\xB1",
                   "# \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\r\n\xEF\xBD\xB1", "Shift-JIS"},
        // One stray byte after valid UTF-8 sends the whole file to Shift-JIS.
        DecodeCase{"Utf8WithOneBadByte", "\xE3\x81\x82\x80", "\xE7\xB8\xBA\xEF\xBF\xBD",
                   "Shift-JIS"},
        DecodeCase{"InvalidShiftJis", "a\x85\x40\x81", "a\xEF\xBF\xBD@\xEF\xBF\xBD", "Shift-JIS"}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quorva
