// UTF-8 (DevTools protocol, POSIX) and UTF-16 (WebView2 interfaces) conversions. Text that
// crosses here may come from a page, so nothing is refused: damage becomes U+FFFD.
#pragma once
#include <string>
#include <string_view>

namespace quorva::platform::chromium {

// An unpaired surrogate becomes U+FFFD.
std::string utf8FromUtf16(std::u16string_view text);

// A byte that starts no valid sequence (overlong forms and encoded surrogates included)
// becomes U+FFFD.
std::u16string utf16FromUtf8(std::string_view text);

inline bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

bool isValidUtf8(std::string_view text);

// Appends `text` with each byte that starts no valid sequence as U+FFFD.
void appendValidUtf8(std::string& out, std::string_view text);

// Appends one code point as UTF-8.
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace quorva::platform::chromium
