// Size, placement, monitor and title-bar theme of a window.
#include <dwmapi.h>

#include "platform/com.h"
#include "platform/window.h"

namespace quorva::platform {

namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE; Windows 10 before 20H1 knew it as 19.
constexpr DWORD DARK_MODE_ATTRIBUTE = 20;
constexpr DWORD DARK_MODE_ATTRIBUTE_BEFORE_20H1 = 19;

Rect rectOf(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
Point pointOf(const POINT& p) { return {p.x, p.y}; }
POINT nativePoint(const Point& p) { return {p.x, p.y}; }

}  // namespace

Rect clientRect(Window* window) {
    // Zeroed because the result of GetClientRect goes unchecked: if it fails, the caller gets an
    // empty rectangle. Otherwise left and top are 0, so right and bottom are the width and height.
    RECT client{};
    GetClientRect(nativeWindow(window), &client);
    return rectOf(client);
}

// On failure the caller's placement is left untouched.
bool windowPlacement(Window* window, WindowPlacement& placement) {
    WINDOWPLACEMENT native{};
    native.length = sizeof native;
    if (!GetWindowPlacement(nativeWindow(window), &native)) return false;
    placement.length = native.length;
    placement.flags = native.flags;
    placement.showCmd = native.showCmd;
    placement.minPosition = pointOf(native.ptMinPosition);
    placement.maxPosition = pointOf(native.ptMaxPosition);
    // For an ordinary window this is in workspace coordinates: with a 40-pixel taskbar along the
    // top, a window at screen y 100 reads 60.
    placement.normalPosition = rectOf(native.rcNormalPosition);
    return true;
}

bool setWindowPlacement(Window* window, const WindowPlacement& placement) {
    WINDOWPLACEMENT native{};
    // Taken from the native structure, so the caller's placement.length has no effect.
    native.length = sizeof native;
    native.flags = placement.flags;
    native.showCmd = placement.showCmd;
    native.ptMinPosition = nativePoint(placement.minPosition);
    native.ptMaxPosition = nativePoint(placement.maxPosition);
    native.rcNormalPosition = nativeRect(placement.normalPosition);
    return SetWindowPlacement(nativeWindow(window), &native);
}

void setWindowPos(Window* window, int x, int y, int width, int height, unsigned flags) {
    // Null equals HWND_TOP, so the z-order is kept only if flags includes SWP_NOZORDER.
    SetWindowPos(nativeWindow(window), nullptr, x, y, width, height, flags);
}

Rect monitorRect(Window* window) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // A window lying off every screen still gets the nearest monitor.
    GetMonitorInfoW(MonitorFromWindow(nativeWindow(window), MONITOR_DEFAULTTONEAREST), &info);
    return rectOf(info.rcMonitor);
}

void setDarkTitleBar(Window* window, bool dark) {
    // The attribute is read as a four-byte BOOL, which a one-byte bool would not fill.
    const BOOL value = dark ? TRUE : FALSE;
    const HWND hwnd = nativeWindow(window);
    if (FAILED(DwmSetWindowAttribute(hwnd, DARK_MODE_ATTRIBUTE, &value, sizeof value)))
        DwmSetWindowAttribute(hwnd, DARK_MODE_ATTRIBUTE_BEFORE_20H1, &value, sizeof value);
}

}  // namespace quorva::platform
