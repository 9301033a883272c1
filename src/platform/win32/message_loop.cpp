// The thread's message queue and window timers, as the system keeps them.
#include "platform/window.h"

#include "platform/com.h"

namespace quorva::platform {

// Without a window PostMessageW would post to the thread, which no window procedure sees.
bool postMessage(Window* window, unsigned message, WParam wParam, LParam lParam) {
    return window && PostMessageW(nativeWindow(window), message, wParam, lParam);
}

bool peekMessage(Window* window, unsigned first, unsigned last, Message& message) {
    MSG native;
    if (!PeekMessageW(&native, nativeWindow(window), first, last, PM_REMOVE)) return false;
    message = {native.message, native.wParam, native.lParam};
    return true;
}

void postQuitMessage(int exitCode) { PostQuitMessage(exitCode); }

int runMessageLoop() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

void setTimer(Window* window, std::uintptr_t id, unsigned milliseconds) {
    SetTimer(nativeWindow(window), id, milliseconds, nullptr);
}

void killTimer(Window* window, std::uintptr_t id) { KillTimer(nativeWindow(window), id); }

}  // namespace quorva::platform
