// The failure codes this runtime reports, as HRESULT_FROM_WIN32 of the Windows errors the
// vendor's runtime would give.
#pragma once
#include "platform/com.h"

namespace quorva::platform::chromium {

constexpr HRESULT fromWin32(unsigned error) {
    return static_cast<HRESULT>(0x80070000u | (error & 0xFFFFu));
}

inline constexpr HRESULT FILE_NOT_FOUND = fromWin32(2);     // no browser where it was looked for
inline constexpr HRESULT ACCESS_DENIED = fromWin32(5);      // web messages off; a folder not private
inline constexpr HRESULT BUSY = fromWin32(170);           // every browser profile is taken
inline constexpr HRESULT BROWSER_EXITED = fromWin32(1067);  // ERROR_PROCESS_ABORTED
inline constexpr HRESULT NOT_FOUND = fromWin32(1168);       // no such header
inline constexpr HRESULT TIMED_OUT = fromWin32(1460);
inline constexpr HRESULT INVALID_STATE = fromWin32(5023);  // closed, or not attached yet

}  // namespace quorva::platform::chromium
