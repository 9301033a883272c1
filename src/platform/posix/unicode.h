// The forms of the shared conversions that POSIX names and C strings need.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace quorva::platform::posix {

// Nothing for an unpaired surrogate.
std::optional<std::string> toUtf8(std::u16string_view text);

// For text shown to a person: unpaired surrogates become U+FFFD, so one stray unit never
// loses the whole message; the text ends at the first NUL, as a C string does.
std::string displayUtf8(std::u16string_view text);

// Nothing for bytes that are not UTF-8 (stray or missing continuation bytes, overlong
// forms, encoded surrogates, values beyond U+10FFFF).
std::optional<std::u16string> toUtf16(std::string_view text);

}  // namespace quorva::platform::posix
