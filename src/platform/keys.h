// Virtual-key codes, as the browser reports them with accelerator keys.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
inline constexpr unsigned VK_F11 = 0x7A;
inline constexpr unsigned VK_BROWSER_BACK = 0xA6;
inline constexpr unsigned VK_BROWSER_FORWARD = 0xA7;
#endif
