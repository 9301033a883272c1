// Strings across the wide Win32 API: on Windows char16_t and wchar_t are both UTF-16 code
// units, so a text crosses without conversion.
#pragma once
#include <cwchar>
#include <string>

#include "platform/com.h"

namespace quorva::platform::win32 {

// The wide API reads a text up to its first NUL: one with a NUL inside would reach it cut.
inline bool passesWhole(const std::u16string& text) { return text.find(u'\0') == std::u16string::npos; }

// A text read by the API is the host's own wide(); a buffer it writes is this one.
using platform::wide;
inline wchar_t* wide(char16_t* units) { return reinterpret_cast<wchar_t*>(units); }

inline std::u16string fromWide(const wchar_t* text, std::size_t length) {
    return std::u16string(reinterpret_cast<const char16_t*>(text), length);
}

inline std::u16string fromWide(const wchar_t* text) { return text ? fromWide(text, std::wcslen(text)) : std::u16string(); }

}  // namespace quorva::platform::win32
