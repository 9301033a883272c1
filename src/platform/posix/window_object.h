// The state behind a Window pointer. Window objects are never freed, so a stale pointer
// held past destroyWindow stays harmless: every entry point checks isWindow first.
#pragma once
#include <cstdint>
#include <string>

#include "platform/window.h"

namespace quorva::platform {

enum class ShowState { Normal, Minimized, Maximized };

class Window {
public:
    WindowProc procedure = nullptr;
    std::u16string title;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    Rect normalRect;
    Rect maximizedRect;
    ShowState state = ShowState::Normal;
    bool restoreToMaximized = false;  // minimised from the maximised state
    bool visible = false;
    bool fullScreen = false;  // frameless and covering its monitor
    bool darkTitleBar = false;
    bool destroying = false;
    BrowserWindow* browser = nullptr;
};

namespace posix {

// The show command the browser window is given: the state, or SW_HIDE while hidden.
int browserShowCmd(const Window& window);

// Sends WM_GETMINMAXINFO, as the system does before it sizes a window, and grows the size to
// the minimum tracking size the window procedure asks for.
Point minTrackClamped(Window* window, Point size);

// The rectangle at x, y of that size (negative sizes count as 0), saturated at the int range.
Rect rectFrom(int x, int y, int width, int height);

}  // namespace posix
}  // namespace quorva::platform
