#include "platform/webview2/chromium/json_escape.h"

#include "platform/encoding/text_encoding.h"

namespace quorva::platform::chromium {

namespace {

// Units that go out as \uXXXX.
template <bool forLiteral>
bool escaped(char16_t unit) {
    if (forLiteral && (unit < 0x20 || unit == 0x7F || unit == 0x2028 || unit == 0x2029))
        return true;
    return unit >= 0xD800 && unit <= 0xDFFF;  // unpaired ones only: the caller handles pairs
}

// The length is tested before text[i + 1] is read, so a high surrogate at the very end counts as
// unpaired.
bool pairAt(std::u16string_view text, std::size_t i) {
    return isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1]);
}

// Bytes the output of `text` takes, so that it is written once into memory of that size.
template <bool forLiteral>
std::size_t outputSize(std::u16string_view text) {
    // The two bytes are the surrounding quotes. For the two units a" the literal takes 2 + 1 + 2 =
    // 5 bytes.
    std::size_t size = forLiteral ? 2 : 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit < 0x80) {
            size += escaped<forLiteral>(unit)                         ? 6
                    : (forLiteral && (unit == u'"' || unit == u'\\')) ? 2
                                                                      : 1;
        } else if (unit < 0x800) {
            size += 2;
        } else if (pairAt(text, i)) {
            size += 4;
            ++i;
        } else {
            size += escaped<forLiteral>(unit) ? 6 : 3;
        }
    }
    return size;
}

template <bool forLiteral>
char* encode(std::u16string_view text, char* to) {
    static constexpr char HEX[] = "0123456789abcdef";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // The high half of a valid pair passes escaped() too, hence the pair test. Its low half is
        // not looked at on its own, since the pair branch steps over it.
        if (escaped<forLiteral>(unit) && !pairAt(text, i)) {
            *to++ = '\\';
            *to++ = 'u';
            *to++ = HEX[unit >> 12];
            *to++ = HEX[(unit >> 8) & 0xF];
            *to++ = HEX[(unit >> 4) & 0xF];
            *to++ = HEX[unit & 0xF];
        } else if (unit < 0x80) {
            if (forLiteral && (unit == u'"' || unit == u'\\')) *to++ = '\\';
            *to++ = static_cast<char>(unit);
        } else if (unit < 0x800) {
            *to++ = static_cast<char>(0xC0 | (unit >> 6));
            *to++ = static_cast<char>(0x80 | (unit & 0x3F));
        } else if (pairAt(text, i)) {
            // Moves i on to the low half as it reads it. D83D DE00 gives 0x10000 + 0xF400 + 0x200
            // = 0x1F600.
            const char32_t c = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[++i] - 0xDC00);
            *to++ = static_cast<char>(0xF0 | (c >> 18));
            *to++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *to++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *to++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *to++ = static_cast<char>(0xE0 | (unit >> 12));
            *to++ = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            *to++ = static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    return to;
}

}  // namespace

std::string jsStringLiteral(std::u16string_view text) {
    std::string out(outputSize<true>(text), '\0');
    char* to = out.data();
    *to++ = '"';
    // Leaves `to` on the last byte of `out`, the one counted for the closing quote.
    to = encode<true>(text, to);
    *to = '"';
    return out;
}

bool writeJsonTextAsUtf8(std::u16string_view json,
                         const std::function<bool(std::string_view)>& sink) {
    constexpr std::size_t PIECE = 64 * 1024;  // units; at most 6 bytes each
    std::string buffer(PIECE * 6 + 8, '\0');
    std::size_t from = 0;
    // Empty text calls the sink not once and still succeeds.
    while (from < json.size()) {
        std::size_t to = std::min(json.size(), from + PIECE);
        // A pair cut in two would look like two unpaired halves, so the piece takes one unit more.
        // It still fits: the pair needs only 4 bytes.
        if (to < json.size() && isHighSurrogate(json[to - 1]) && isLowSurrogate(json[to])) ++to;
        const char* end = encode<false>(json.substr(from, to - from), buffer.data());
        if (!sink(std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data()))))
            return false;
        from = to;
    }
    return true;
}

}  // namespace quorva::platform::chromium
