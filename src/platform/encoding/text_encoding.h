// The one set of conversions between byte encodings and wide (UTF-16) strings, for the host
// and the browser loader alike, with the results MultiByteToWideChar and
// WideCharToMultiByte give. Pure code: no system call, no locale.
#pragma once
#include <string>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#else
inline constexpr unsigned CP_UTF8 = 65001;
inline constexpr unsigned MB_ERR_INVALID_CHARS = 0x8;
#endif

namespace quorva {

inline constexpr unsigned CP_SHIFT_JIS = 932;

// Bytes in `codePage` (CP_UTF8 or CP_SHIFT_JIS) to UTF-16. Empty for empty input, for any
// other code page, and, with MB_ERR_INVALID_CHARS, for input holding an invalid sequence.
// Without the flag invalid sequences become U+FFFD: in UTF-8 one per maximal ill-formed
// subpart; in Shift-JIS one per stray lead byte or unmapped pair, an ASCII byte after a
// lead byte is read again as itself.
std::u16string toWide(std::string_view bytes, unsigned codePage, unsigned flags);

// Whether toWide with MB_ERR_INVALID_CHARS accepts the bytes as UTF-8: no overlong forms,
// surrogates, values past U+10FFFF or cut sequences. Valid text converts to UTF-16 and
// back unchanged, so this spares the round trip.
bool isValidUtf8(std::string_view bytes);

// Appends the bytes with each maximal ill-formed subpart as U+FFFD, as toWide without the
// flag reads them.
void appendValidUtf8(std::string& out, std::string_view bytes);

// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string toUtf8(std::u16string_view wide);

inline bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Whether toUtf8 keeps every unit: no unpaired surrogate.
bool isValidUtf16(std::u16string_view wide);

}  // namespace quorva
