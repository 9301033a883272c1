/*
 * Lets window teardown stop every timer a window still has.
 */
#pragma once
#include "platform/window.h"

namespace quorva::platform::posix {

void killWindowTimers(Window* window);

}  // namespace quorva::platform::posix
