// Texts handed to the wide Win32 API beyond the browser API's forms (platform/com.h).
#pragma once
#include <string>

namespace quorva::platform::win32 {

// The wide API reads a text up to its first NUL: one with a NUL inside would reach it cut.
inline bool passesWhole(const std::u16string& text) { return text.find(u'\0') == std::u16string::npos; }

// A buffer the system writes UTF-16 into.
inline wchar_t* writable(char16_t* units) { return reinterpret_cast<wchar_t*>(units); }

}  // namespace quorva::platform::win32
