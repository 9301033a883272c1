// Shift-JIS decoding against code page 932. glibc's CP932 converter is the oracle for
// every valid sequence; it rejects five single bytes that Windows maps, listed here.
#include "platform/encoding/text_encoding.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <map>
#include <optional>
#include <string>

namespace quorva {
namespace {

const std::map<unsigned char, char16_t> WINDOWS_ONLY_SINGLE_BYTES = {
    {0x80, 0x0080}, {0xA0, 0xF8F0}, {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3}};

bool isLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

class GlibcCp932 {
public:
    GlibcCp932() : converter_(iconv_open("UTF-16LE", "CP932")) {}
    ~GlibcCp932() {
        if (ready()) iconv_close(converter_);
    }
    GlibcCp932(const GlibcCp932&) = delete;
    GlibcCp932& operator=(const GlibcCp932&) = delete;

    bool ready() const { return converter_ != reinterpret_cast<iconv_t>(-1); }

    // Nothing when glibc rejects the bytes, an incomplete pair included.
    std::optional<std::u16string> decode(const std::string& bytes) {
        iconv(converter_, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(bytes.data());
        size_t inLeft = bytes.size();
        unsigned char buffer[16];
        char* out = reinterpret_cast<char*>(buffer);
        size_t outLeft = sizeof buffer;
        if (iconv(converter_, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) {
            return std::nullopt;
        }
        std::u16string wide;
        for (size_t i = 0; i + 1 < sizeof buffer - outLeft; i += 2) {
            wide += static_cast<char16_t>(buffer[i] | buffer[i + 1] << 8);
        }
        return wide;
    }

private:
    iconv_t converter_;
};

TEST(ShiftJis, AgreesWithCodePage932OnEverySingleByte) {
    GlibcCp932 oracle;
    ASSERT_TRUE(oracle.ready());
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<unsigned char>(value);
        const std::string bytes(1, static_cast<char>(byte));
        const std::u16string wide = toWide(bytes, CP_SHIFT_JIS, 0);
        if (const auto windows = WINDOWS_ONLY_SINGLE_BYTES.find(byte);
            windows != WINDOWS_ONLY_SINGLE_BYTES.end()) {
            EXPECT_EQ(wide, std::u16string(1, windows->second)) << value;
        } else if (isLeadByte(byte)) {
            EXPECT_EQ(wide, u"\uFFFD") << value;
            EXPECT_EQ(toWide(bytes, CP_SHIFT_JIS, MB_ERR_INVALID_CHARS), u"") << value;
        } else {
            EXPECT_EQ(std::optional(wide), oracle.decode(bytes)) << value;
        }
    }
}

TEST(ShiftJis, AgreesWithCodePage932OnEveryTwoByteValue) {
    GlibcCp932 oracle;
    ASSERT_TRUE(oracle.ready());
    int mappedPairs = 0;
    int failures = 0;
    for (int value = 0; value < 0x10000 && failures < 10; ++value) {
        const auto first = static_cast<unsigned char>(value >> 8);
        const std::string bytes{static_cast<char>(first), static_cast<char>(value & 0xFF)};
        const std::u16string lenient = toWide(bytes, CP_SHIFT_JIS, 0);
        const std::u16string strict = toWide(bytes, CP_SHIFT_JIS, MB_ERR_INVALID_CHARS);
        const std::optional<std::u16string> expected = oracle.decode(bytes);
        bool agrees;
        if (expected) {
            mappedPairs += isLeadByte(first);
            agrees = lenient == *expected && strict == *expected;
        } else {
            // A pair glibc and Windows leave unmapped must decode to nothing but a replacement.
            agrees = !lenient.empty() &&
                     (!isLeadByte(first) || (lenient[0] == u'\uFFFD' && strict.empty()));
        }
        if (!agrees) {
            ++failures;
            ADD_FAILURE() << std::hex << "0x" << value << ": " << testing::PrintToString(lenient);
        }
    }
    EXPECT_EQ(mappedPairs, 9604);
}

TEST(ShiftJis, WindowsSpecificMappings) {
    const struct {
        const char* bytes;
        char16_t expected;
    } cases[] = {
        {"\x5C", 0x005C}, {"\x7E", 0x007E},          // not yen sign and overline
        {"\x81\x5F", 0xFF3C}, {"\x81\x60", 0xFF5E},  // fullwidth forms, not JIS's
        {"\x81\x61", 0x2225}, {"\x81\x7C", 0xFF0D},
        {"\x81\x91", 0xFFE0}, {"\x81\xCA", 0xFFE2},
        {"\x87\x40", 0x2460}, {"\x87\x90", 0x2252},  // NEC row 13
        {"\xED\x40", 0x7E8A},                        // NEC-selected IBM extensions
        {"\xFA\x40", 0x2170}, {"\xFA\x54", 0xFFE2},  // IBM extensions
        {"\xF0\x40", 0xE000}, {"\xF9\xFC", 0xE757},  // user-defined area
        {"\xA1", 0xFF61},     {"\xDF", 0xFF9F},      // half-width katakana
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toWide(c.bytes, CP_SHIFT_JIS, 0), std::u16string(1, c.expected)) << c.bytes;
    }
}

// Our choice for invalid input: one U+FFFD per stray lead byte or unmapped pair; an ASCII
// byte after a lead byte is read again as itself.
TEST(ShiftJis, InvalidSequences) {
    const struct {
        std::string bytes;
        std::u16string lenient;
    } cases[] = {
        {"\x82\xA0\x81", u"\u3042\uFFFD"},  // lead byte at the end
        {"\x81\n#", u"\uFFFD\n#"},          // lead byte before a line break
        {"\x85\x40", u"\uFFFD@"},           // unmapped pair with an ASCII trail byte
        {"\x85\x80" "a", u"\uFFFDa"},       // unmapped pair
        {"\xEF\xFC\xA1", u"\uFFFD\uFF61"},
        {"\x81\xFD\xA1", u"\uFFFD\uFF61"},  // lead byte before a byte no pair can end with
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toWide(c.bytes, CP_SHIFT_JIS, 0), c.lenient) << testing::PrintToString(c.bytes);
        EXPECT_EQ(toWide(c.bytes, CP_SHIFT_JIS, MB_ERR_INVALID_CHARS), u"")
            << testing::PrintToString(c.bytes);
    }
}

TEST(ShiftJis, PairAtEveryOffsetOfAnAsciiRun) {
    for (size_t at = 0; at < 20; ++at) {
        const std::string bytes = std::string(at, 'a') + "\x82\xA0" + std::string(12, 'b');
        EXPECT_EQ(toWide(bytes, CP_SHIFT_JIS, 0),
                  std::u16string(at, u'a') + u"\u3042" + std::u16string(12, u'b'))
            << at;
    }
}

}  // namespace
}  // namespace quorva
