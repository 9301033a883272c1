// The main window's procedure: keeps the web view sized, visible and focused, runs the
// two timers, the private messages and the orderly close.
#pragma once
#include "platform/window.h"

namespace quorva {

platform::LResult windowProc(platform::Window* window, unsigned message, platform::WParam wParam,
                             platform::LParam lParam);

inline constexpr int MIN_WINDOW_WIDTH = 620;
inline constexpr int MIN_WINDOW_HEIGHT = 440;

}  // namespace quorva
