/*
 * Tries the encodings from the most to the least certain: a byte-order mark decides at once, valid
 * UTF-8 comes next, and Shift-JIS takes what is left. The outputs are written only once a decoding
 * has succeeded.
 */
#include "document/text_decoding.h"

#include <bit>
#include <cstring>
#include <string_view>

#include "platform/encoding/text_encoding.h"

namespace quorva {

bool decodeText(const std::string& bytes, std::string& text, std::string& encoding) {
    const std::string_view all = bytes;
    const bool littleEndian = all.starts_with("\xFF\xFE");
    if (littleEndian || all.starts_with("\xFE\xFF")) {
        if (all.size() % 2 != 0) return false;
        std::u16string units((all.size() - 2) / 2, u'\0');
        std::memcpy(units.data(), all.data() + 2, units.size() * 2);
        // Swaps the bytes when the file's order differs from the machine's: 0x4100 becomes 0x0041,
        // "A".
        if (littleEndian != (std::endian::native == std::endian::little)) {
            for (char16_t& unit : units) unit = static_cast<char16_t>(unit << 8 | unit >> 8);
        }
        if (units.find(u'\0') != std::u16string::npos) return false;
        text = toUtf8(units);
        encoding = littleEndian ? "UTF-16 LE" : "UTF-16 BE";
        return true;
    }

    std::string_view rest = all;
    if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
    // NUL marks binary files and UTF-16 without a mark.
    if (rest.find('\0') != std::string_view::npos) return false;
    if (rest.empty()) {
        text.clear();
        encoding = "UTF-8";
        return true;
    }
    // Must precede Shift-JIS, which would accept many UTF-8 sequences as other characters. Pure
    // ASCII is therefore reported as UTF-8.
    if (isValidUtf8(rest)) {
        text.assign(rest);
        encoding = "UTF-8";
        return true;
    }
    // Without the strict flag, broken sequences become U+FFFD instead of failing the whole file.
    const std::u16string wide = toWide(rest, CP_SHIFT_JIS, 0);
    if (wide.empty()) return false;
    text = toUtf8(wide);
    encoding = "Shift-JIS";
    return true;
}

}  // namespace quorva
