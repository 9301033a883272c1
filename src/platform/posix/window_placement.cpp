// Show state, placement and size. The browser's window follows every change the host makes;
// a change of size or show state reaches the window procedure as WM_SIZE, as on Windows.
#include <algorithm>
#include <climits>

#include "platform/posix/display.h"
#include "platform/posix/window_object.h"

namespace quorva::platform {

namespace {

// A minimised window reports its normal rectangle, even when it is due to be restored to the
// maximised state.
Rect shownRect(const Window& window) {
    return window.state == ShowState::Maximized ? window.maximizedRect : window.normalRect;
}

// A minimised window has an empty client area.
Rect clientOf(const Window& window) {
    if (window.state == ShowState::Minimized) return {};
    const Rect shown = shownRect(window);
    return {0, 0, shown.width(), shown.height()};
}

int stateShowCmd(ShowState state) {
    switch (state) {
    case ShowState::Minimized: return SW_SHOWMINIMIZED;
    case ShowState::Maximized: return SW_SHOWMAXIMIZED;
    case ShowState::Normal: break;
    }
    return SW_SHOWNORMAL;
}

WParam sizeType(ShowState state) {
    switch (state) {
    case ShowState::Minimized: return SIZE_MINIMIZED;
    case ShowState::Maximized: return SIZE_MAXIMIZED;
    case ShowState::Normal: break;
    }
    return SIZE_RESTORED;
}

// MAKELPARAM(width, height).
LParam sizeLParam(const Rect& client) {
    // Each dimension keeps its low 16 bits, width in the lower half: 800 by 600 gives 600 << 16 |
    // 800 = 39322400.
    const auto width = static_cast<std::uint32_t>(client.width()) & 0xFFFFu;
    const auto height = static_cast<std::uint32_t>(client.height()) & 0xFFFFu;
    return static_cast<LParam>(height << 16 | width);
}

// Shared edges count as contained, so a window exactly as large as its monitor covers it.
bool contains(const Rect& outer, const Rect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// Full screen as the host makes it: the frame bits gone and the monitor covered.
bool isFullScreen(const Window& window) {
    if ((window.style & WS_OVERLAPPEDWINDOW) != 0 || window.state == ShowState::Minimized)
        return false;
    const Rect shown = shownRect(window);
    return contains(shown, posix::monitorNear(shown));
}

// A snapshot taken before a change, which settle compares with the window afterwards so that only
// real differences are passed on. browserShowCmd is kept beside state because it also reflects
// visibility.
struct Presentation {
    ShowState state;
    Rect client;
    Rect normalRect;
    int browserShowCmd;
    bool fullScreen;
};

Presentation presentation(const Window& window) {
    return {window.state, clientOf(window), window.normalRect, posix::browserShowCmd(window),
            window.fullScreen};
}

// After a change: the browser's window follows (unless it made the change itself), then the
// window procedure hears of a new size or show state.
void settle(Window* window, const Presentation& was, bool tellBrowser) {
    // Recomputed first, since the browser calls below depend on both the old and the new value.
    window->fullScreen = isFullScreen(*window);
    if (BrowserWindow* browser = tellBrowser ? window->browser : nullptr) {
        if (window->fullScreen != was.fullScreen) browser->setFullScreen(window->fullScreen);
        const int showCmd = posix::browserShowCmd(*window);
        // Bounds are held back in full screen and sent on leaving it even if the rectangle is
        // unchanged. The browser gets the normal rectangle in each case; the show command tells it
        // that the window is maximised or minimised.
        if (!window->fullScreen && (was.fullScreen || window->normalRect != was.normalRect ||
                                    showCmd != was.browserShowCmd))
            browser->setBounds(window->normalRect, showCmd);
    }
    // The client area starts at 0, 0, so a pure move sends no WM_SIZE: an 800 by 600 window moved
    // by 50 still has the client {0, 0, 800, 600}. The message goes last because the procedure may
    // read or change the window again.
    const Rect client = clientOf(*window);
    if (window->state != was.state || client != was.client)
        sendMessage(window, WM_SIZE, sizeType(window->state), sizeLParam(client));
}

void minimize(Window& window) {
    // A second minimise must not get further: it would overwrite restoreToMaximized with false.
    if (window.state == ShowState::Minimized) return;
    window.restoreToMaximized = window.state == ShowState::Maximized;
    window.state = ShowState::Minimized;
}

void maximize(Window& window) {
    // The monitor is chosen from the normal rectangle, which itself stays untouched for a later
    // restore.
    window.maximizedRect = posix::monitorNear(window.normalRect);
    window.state = ShowState::Maximized;
}

void applyShowCommand(Window& window, int showCommand) {
    switch (showCommand) {
    // Returns before visible is set below, and leaves state alone, so a later SW_SHOW brings the
    // window back as it was.
    case SW_HIDE: window.visible = false; return;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: minimize(window); break;
    case SW_SHOWMAXIMIZED: maximize(window); break;
    case SW_RESTORE:
        // Undoes one step: minimised from maximised goes back to maximised, while a window that is
        // maximised now becomes normal.
        if (window.state == ShowState::Minimized && window.restoreToMaximized)
            maximize(window);
        else
            window.state = ShowState::Normal;
        break;
    // No start-up information to defer to here: SW_SHOWDEFAULT shows the window normally.
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT: window.state = ShowState::Normal; break;
    default: break;  // SW_SHOW and its kin show the window as it is
    }
    window.visible = true;
}

}  // namespace

namespace posix {

int browserShowCmd(const Window& window) {
    return window.visible ? stateShowCmd(window.state) : SW_HIDE;
}

Point minTrackClamped(Window* window, Point size) {
    MinMaxInfo info;
    // The call is synchronous, so the procedure can write its minimum into the local info. With a
    // minimum of 400 by 300, a size of 200 by 500 becomes 400 by 500; the 0 stops negative sizes
    // when no minimum is asked for.
    sendMessage(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LParam>(&info));
    return {std::max({size.x, info.minTrackSize.x, 0}), std::max({size.y, info.minTrackSize.y, 0})};
}

Rect rectFrom(int x, int y, int width, int height) {
    // The sum is made in 64 bits because it could overflow an int: 2147483000 + 1000 is held at
    // 2147483647.
    const auto edge = [](int start, int length) {
        return static_cast<int>(std::min<long long>(static_cast<long long>(start) +
                                                        std::max(length, 0),
                                                    INT_MAX));
    };
    return {x, y, edge(x, width), edge(y, height)};
}

}  // namespace posix

void showWindow(Window* window, int showCommand) {
    if (!isWindow(window)) return;
    const Presentation was = presentation(*window);
    applyShowCommand(*window, showCommand);
    settle(window, was, true);
}

Rect clientRect(Window* window) { return isWindow(window) ? clientOf(*window) : Rect{}; }

Rect monitorRect(Window* window) {
    return posix::monitorNear(isWindow(window) ? shownRect(*window) : Rect{});
}

bool windowPlacement(Window* window, WindowPlacement& placement) {
    // The length must equal that of a default-constructed WindowPlacement; anything else is
    // rejected before the caller's structure is touched.
    if (!isWindow(window) || placement.length != WindowPlacement{}.length) return false;
    placement = WindowPlacement{};
    if (window->state == ShowState::Minimized && window->restoreToMaximized)
        placement.flags = WPF_RESTORETOMAXIMIZED;
    // The show command comes from state alone, so a hidden window reports how it would be shown,
    // not SW_HIDE.
    placement.showCmd = static_cast<std::uint32_t>(stateShowCmd(window->state));
    placement.normalPosition = window->normalRect;
    return true;
}

bool setWindowPlacement(Window* window, const WindowPlacement& placement) {
    if (!isWindow(window) || placement.length != WindowPlacement{}.length) return false;
    const Presentation was = presentation(*window);
    const Rect& normal = placement.normalPosition;
    const Point size = posix::minTrackClamped(window, {normal.width(), normal.height()});
    // Set before the show command is applied, because maximize picks its monitor from this
    // rectangle.
    window->normalRect = posix::rectFrom(normal.left, normal.top, size.x, size.y);
    applyShowCommand(*window, static_cast<int>(placement.showCmd));
    // Must follow applyShowCommand: minimize derives the flag from the previous state, and here
    // the placement's own flag takes precedence.
    if (window->state == ShowState::Minimized)
        window->restoreToMaximized = (placement.flags & WPF_RESTORETOMAXIMIZED) != 0;
    settle(window, was, true);
    return true;
}

// A maximised window keeps its restore rectangle and state, as SetWindowPos leaves them.
void setWindowPos(Window* window, int x, int y, int width, int height, unsigned flags) {
    if (!isWindow(window)) return;
    const Presentation was = presentation(*window);
    const bool maximized = window->state == ShowState::Maximized;
    const Rect current = shownRect(*window);
    Point origin{current.left, current.top};
    Point size{current.width(), current.height()};
    if (!(flags & SWP_NOMOVE)) origin = {x, y};
    // Only a newly given size is clamped; with SWP_NOSIZE the current one is kept without asking
    // the window procedure.
    if (!(flags & SWP_NOSIZE)) size = posix::minTrackClamped(window, {width, height});
    (maximized ? window->maximizedRect : window->normalRect) =
        posix::rectFrom(origin.x, origin.y, size.x, size.y);
    settle(window, was, true);
}

// The opposite direction to the functions above: the browser reports a change already made, so
// settle is told not to send it back.
void browserWindowResized(Window* window, const Rect& bounds, int showCmd) {
    if (!isWindow(window)) return;
    const Presentation was = presentation(*window);
    bool grown = false;
    switch (showCmd) {
    case SW_HIDE: break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: minimize(*window); break;
    case SW_SHOWMAXIMIZED:
        // Takes the rectangle the browser reports, where maximize would work it out from the
        // monitor.
        window->maximizedRect = bounds;
        window->state = ShowState::Maximized;
        break;
    default: {
        const Point size = posix::minTrackClamped(window, {bounds.width(), bounds.height()});
        // Remembers that the minimum size enlarged the window, so the browser, still at the
        // smaller size, is corrected after settle.
        grown = size.x != bounds.width() || size.y != bounds.height();
        window->normalRect = posix::rectFrom(bounds.left, bounds.top, size.x, size.y);
        window->state = ShowState::Normal;
    }
    }
    window->visible = showCmd != SW_HIDE;
    settle(window, was, false);
    // The user took the window below its minimum size: hold it there, as Windows does while
    // the user drags the frame.
    if (grown && window->browser) window->browser->setBounds(window->normalRect, SW_SHOWNORMAL);
}

}  // namespace quorva::platform
