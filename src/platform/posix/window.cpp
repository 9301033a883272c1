// Window classes, window lifetime and the synchronous message path.
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/posix/display.h"
#include "platform/posix/message_queue.h"
#include "platform/posix/window_object.h"
#include "platform/posix/window_timers.h"

namespace quorva::platform {

namespace {

std::map<std::u16string, WindowProc>& windowClasses() {
    static std::map<std::u16string, WindowProc> classes;
    return classes;
}

// Every window ever made, kept for the life of the process.
std::vector<std::unique_ptr<Window>>& allWindows() {
    static std::vector<std::unique_ptr<Window>> windows;
    return windows;
}

// Windows puts a CW_USEDEFAULT window on the primary monitor, the one at the origin; here it
// is centred there, and a CW_USEDEFAULT width takes three quarters of that monitor.
Rect initialRect(Window* window, int x, int y, int width, int height) {
    const Rect monitor = posix::monitorNear(Rect{});
    if (width == CW_USEDEFAULT) {
        width = monitor.width() * 3 / 4;
        height = monitor.height() * 3 / 4;
    }
    const Point size = posix::minTrackClamped(window, {width, height});
    if (x == CW_USEDEFAULT) {
        x = monitor.left + std::max(0, (monitor.width() - size.x) / 2);
        y = monitor.top + std::max(0, (monitor.height() - size.y) / 2);
    }
    return posix::rectFrom(x, y, size.x, size.y);
}

}  // namespace

bool registerWindowClass(const WindowClass& windowClass) {
    if (windowClass.className.empty() || !windowClass.procedure) return false;
    return windowClasses().try_emplace(windowClass.className, windowClass.procedure).second;
}

Window* createWindow(std::uint32_t exStyle, const std::u16string& className,
                     const std::u16string& title, std::uint32_t style, int x, int y, int width,
                     int height) {
    const auto found = windowClasses().find(className);
    if (found == windowClasses().end()) return nullptr;
    Window* window = allWindows().emplace_back(std::make_unique<Window>()).get();
    window->procedure = found->second;
    window->title = title;
    window->style = style;
    window->exStyle = exStyle;
    posix::addLiveWindow(window);
    window->normalRect = initialRect(window, x, y, width, height);
    return window;
}

bool destroyWindow(Window* window) {
    if (!isWindow(window) || window->destroying) return false;
    window->destroying = true;
    sendMessage(window, WM_DESTROY, 0, 0);
    posix::killWindowTimers(window);
    posix::retireWindow(window);
    window->browser = nullptr;
    return true;
}

bool isWindow(Window* window) { return window && posix::isLiveWindow(window); }

void dragAcceptFiles(Window* window, bool accept) {
    if (!isWindow(window)) return;
    if (accept)
        window->exStyle |= WS_EX_ACCEPTFILES;
    else
        window->exStyle &= ~WS_EX_ACCEPTFILES;
}

LResult defWindowProc(Window* window, unsigned message, WParam, LParam) {
    if (message == WM_CLOSE) destroyWindow(window);
    return 0;
}

LResult sendMessage(Window* window, unsigned message, WParam wParam, LParam lParam) {
    if (!isWindow(window)) return 0;
    return window->procedure(window, message, wParam, lParam);
}

std::uint32_t windowStyle(Window* window) { return isWindow(window) ? window->style : 0; }

// Takes effect with the next setWindowPos or setWindowPlacement, as SWP_FRAMECHANGED does.
void setWindowStyle(Window* window, std::uint32_t style) {
    if (isWindow(window)) window->style = style;
}

}  // namespace quorva::platform
