/*
 * Checks validity before calling the shared converters, so malformed text yields nothing, except
 * in displayUtf8.
 */
#include "platform/posix/unicode.h"

#include "platform/encoding/text_encoding.h"

namespace quorva::platform::posix {

std::optional<std::string> toUtf8(std::u16string_view text) {
    if (!isValidUtf16(text)) return std::nullopt;
    return quorva::toUtf8(text);
}

// Without a NUL, find returns npos and substr keeps the whole text.
std::string displayUtf8(std::u16string_view text) { return quorva::toUtf8(text.substr(0, text.find(u'\0'))); }

std::optional<std::u16string> toUtf16(std::string_view text) {
    if (!isValidUtf8(text)) return std::nullopt;
    return toWide(text, CP_UTF8, 0);
}

}  // namespace quorva::platform::posix
