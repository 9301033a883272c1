// The private messages, timers and commands through which the host reaches its UI thread.
#pragma once
#include <cstdint>

#include "platform/window.h"

namespace quorva {

inline constexpr unsigned WM_APP_DOCUMENT_CHANGED = WM_APP + 10;  // wParam: generation
inline constexpr unsigned WM_APP_OPEN_PENDING = WM_APP + 11;
inline constexpr unsigned WM_APP_RUN_TASK = WM_APP + 13;  // lParam: owned UiTask*

inline constexpr std::uintptr_t TIMER_RELOAD = 10;
inline constexpr unsigned TIMER_RELOAD_DELAY_MS = 300;
inline constexpr std::uintptr_t TIMER_SAVE_SETTINGS = 11;
inline constexpr unsigned TIMER_SAVE_SETTINGS_DELAY_MS = 250;

inline constexpr unsigned CMD_TOGGLE_FULLSCREEN = 100;

}  // namespace quorva
