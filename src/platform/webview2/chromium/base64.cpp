/*
 * Grows the output once to its final length, then writes four characters for every three bytes
 * straight into it, and closes with a padded group when one or two bytes are left over.
 */
#include "platform/webview2/chromium/base64.h"

namespace quorva::platform::chromium {

void appendBase64(std::string& out, const std::uint8_t* data, std::size_t size) {
    static constexpr char ALPHABET[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::size_t start = out.size();
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.resize(start + (size + 2) / 3 * 4);
    char* to = out.data() + start;
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const std::uint32_t v = data[i] << 16 | data[i + 1] << 8 | data[i + 2];
        *to++ = ALPHABET[v >> 18];
        *to++ = ALPHABET[(v >> 12) & 0x3F];
        *to++ = ALPHABET[(v >> 6) & 0x3F];
        *to++ = ALPHABET[v & 0x3F];
    }
    if (i < size) {
        const bool two = i + 1 < size;
        const std::uint32_t v = data[i] << 16 | (two ? data[i + 1] << 8 : 0);
        *to++ = ALPHABET[v >> 18];
        *to++ = ALPHABET[(v >> 12) & 0x3F];
        *to++ = two ? ALPHABET[(v >> 6) & 0x3F] : '=';
        *to++ = '=';
    }
}

}  // namespace quorva::platform::chromium
