#include "platform/termination.h"

#include <windows.h>
#include <commctrl.h>

#include "platform/com.h"

namespace quorva::platform {
namespace {

// The process ends once WM_ENDSESSION returns, so the orderly close runs inside it rather
// than from the queue. The window is gone afterwards: nothing more is passed on.
LRESULT CALLBACK closeAtSessionEnd(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message != WM_ENDSESSION || !wParam) return DefSubclassProc(window, message, wParam, lParam);
    SendMessageW(window, WM_CLOSE, 0, 0);
    return 0;
}

}  // namespace

void closeOnTermination(Window* window) {
    SetWindowSubclass(nativeWindow(window), closeAtSessionEnd, 0, 0);
}

}  // namespace quorva::platform
