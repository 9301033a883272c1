// The screen the window lives on.
#pragma once
#include "platform/window.h"

namespace quorva::platform::posix {

// The monitor nearest the rectangle's centre; a fixed 1920x1080 at the origin without a
// display.
Rect monitorNear(const Rect& rect);

}  // namespace quorva::platform::posix
