/*
 * Converts between UTF-8 and UTF-16 and repairs damaged UTF-8. Both decoding and repair rest on
 * validSequence, which judges one multi-byte sequence at a time; callers step over ASCII
 * themselves and advance by the length it returns. On damage they emit U+FFFD and move on by a
 * single unit or byte, so intact text right after it survives.
 */
#include "platform/webview2/chromium/utf.h"

namespace quorva::platform::chromium {

// Does not check its argument: callers must pass a code point up to U+10FFFF that is no surrogate.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // U+00E9 gives C3 A9: the top bits 3 go into the lead byte, the low six bits 0x29 into the
        // next.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string utf8FromUtf16(std::u16string_view text) {
    std::string out;
    // A lower bound: each unit yields at least one byte, and text beyond ASCII makes the string
    // grow.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit < 0x80) {
            out.push_back(static_cast<char>(unit));
        } else if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // U+1F600.
            appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            // Only this unit is consumed, so a valid pair straight after a lone high surrogate is
            // still read as a pair.
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

namespace {

// The length of the valid sequence at `at`, or 0.
std::size_t validSequence(std::string_view text, std::size_t at, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length;
    char32_t value;
    char32_t minimum;
    // C0 and C1 could only begin overlong forms, and leads above F4 only values past U+10FFFF, so
    // they are refused here.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; this also keeps the loop below within
    // bounds.
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    // The minimum catches longer overlong forms: E0 80 80 decodes to 0, below 0x800. The last test
    // catches encoded surrogates, such as ED A0 80 for D800.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    codePoint = value;
    return length;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        // validSequence returns 0 for ASCII too, so these bytes must be passed over before it is
        // asked.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t codePoint;
        const std::size_t length = validSequence(text, i, codePoint);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

void appendValidUtf8(std::string& out, std::string_view text) {
    std::size_t copied = 0;  // text before this is in `out` already
    std::size_t i = 0;
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t codePoint;
        if (const std::size_t length = validSequence(text, i, codePoint)) {
            i += length;
            continue;
        }
        // Copies the intact run before the bad byte in one go, then replaces that byte alone: 'a'
        // E2 82 'b' becomes 'a', two U+FFFD, 'b'.
        out.append(text.substr(copied, i - copied));
        appendUtf8(out, 0xFFFD);
        copied = ++i;
    }
    // The rest after the last bad byte, or the whole text if there was none.
    out.append(text.substr(copied));
}

std::u16string utf16FromUtf8(std::string_view text) {
    std::u16string out;
    // Enough for the whole result: no sequence gives more UTF-16 units than it has bytes.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        char32_t c = 0;
        const std::size_t length = validSequence(text, i, c);
        if (length == 0) {
            out.push_back(u'\xFFFD');
            ++i;
        } else if (c >= 0x10000) {
            // The reverse of the pairing in utf8FromUtf16: U+1F600 less 0x10000 is 0xF600, whose
            // halves 0x3D and 0x200 give D83D DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            i += length;
        } else {
            out.push_back(static_cast<char16_t>(c));
            i += length;
        }
    }
    return out;
}

}  // namespace quorva::platform::chromium
