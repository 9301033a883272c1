// MessageBoxW. With a display, a modal GTK dialog; with none, caption and text go to
// standard error and the default button is the answer.
#pragma once
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr int IDOK = 1;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
#endif

namespace quorva::platform {

class Window;

int messageBox(Window* owner, const std::u16string& text, const std::u16string& caption,
               unsigned flags);

}  // namespace quorva::platform
