// The process's posted-message queue and the set of live windows, shared with the threads
// that post.
#pragma once
#include "platform/window.h"

namespace quorva::platform::posix {

// Frees what a posted message carries when the message dies undispatched.
using DiscardPayload = void (*)(WParam wParam, LParam lParam);

void addLiveWindow(Window* window);
bool isLiveWindow(Window* window);
// The window stops taking messages; those still queued for it are dropped, their payloads
// discarded when the poster gave a way to.
void retireWindow(Window* window);

bool postOwnedMessage(Window* window, unsigned message, WParam wParam, LParam lParam,
                      DiscardPayload discard);

}  // namespace quorva::platform::posix
