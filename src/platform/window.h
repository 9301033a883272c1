// The main window and the UI thread's message loop, in the shape of Win32: a window
// procedure, posted messages with wParam/lParam, one-shot restartable timers by id,
// placement, style bits and full screen. On Windows a Window pointer is the HWND. On Linux
// the GLib main context is the loop and the visible window is the browser's, which
// attaches itself as a BrowserWindow.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
// The system's names and values, global as windows.h makes them.
inline constexpr unsigned WM_DESTROY = 0x0002;
inline constexpr unsigned WM_SIZE = 0x0005;
inline constexpr unsigned WM_SETFOCUS = 0x0007;
inline constexpr unsigned WM_CLOSE = 0x0010;
inline constexpr unsigned WM_GETMINMAXINFO = 0x0024;
inline constexpr unsigned WM_COMMAND = 0x0111;
inline constexpr unsigned WM_TIMER = 0x0113;
inline constexpr unsigned WM_DROPFILES = 0x0233;
inline constexpr unsigned WM_DPICHANGED = 0x02E0;
inline constexpr unsigned WM_APPCOMMAND = 0x0319;
inline constexpr unsigned WM_APP = 0x8000;

inline constexpr std::uintptr_t SIZE_RESTORED = 0;
inline constexpr std::uintptr_t SIZE_MINIMIZED = 1;
inline constexpr std::uintptr_t SIZE_MAXIMIZED = 2;

inline constexpr unsigned APPCOMMAND_BROWSER_BACKWARD = 1;
inline constexpr unsigned APPCOMMAND_BROWSER_FORWARD = 2;

inline constexpr std::uint32_t WS_OVERLAPPEDWINDOW = 0x00CF0000u;
inline constexpr std::uint32_t WS_CLIPCHILDREN = 0x02000000u;
inline constexpr std::uint32_t WS_EX_ACCEPTFILES = 0x00000010u;
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;
inline constexpr int SW_SHOWDEFAULT = 10;

inline constexpr unsigned SWP_NOSIZE = 0x0001;
inline constexpr unsigned SWP_NOMOVE = 0x0002;
inline constexpr unsigned SWP_NOZORDER = 0x0004;
inline constexpr unsigned SWP_NOACTIVATE = 0x0010;
inline constexpr unsigned SWP_FRAMECHANGED = 0x0020;
inline constexpr unsigned SWP_NOOWNERZORDER = 0x0200;

inline constexpr std::uint32_t WPF_RESTORETOMAXIMIZED = 0x0002;
#endif

namespace quorva::platform {

class Window;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;
using WindowProc = LResult (*)(Window* window, unsigned message, WParam wParam, LParam lParam);

// GET_APPCOMMAND_LPARAM: bits 16 to 27 of lParam.
constexpr unsigned appCommandOf(LParam lParam) {
    return static_cast<unsigned>((static_cast<std::uint64_t>(lParam) >> 16) & 0x0FFFu);
}
// MAKELPARAM(0, command) as the system builds it for WM_APPCOMMAND.
constexpr LParam appCommandLParam(unsigned command) { return static_cast<LParam>(command) << 16; }

struct Point {
    int x = 0;
    int y = 0;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

struct MinMaxInfo {
    Point reserved;
    Point maxSize;
    Point maxPosition;
    Point minTrackSize;
    Point maxTrackSize;
};

// WINDOWPLACEMENT: 44 bytes on Windows, whose size the length member carries.
struct WindowPlacement {
    std::uint32_t length = 44;
    std::uint32_t flags = 0;
    std::uint32_t showCmd = 0;
    Point minPosition;
    Point maxPosition;
    Rect normalPosition;
};

struct Message {
    unsigned message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
};

#ifndef _WIN32
// What the browser's own window does with the host's window requests. Attached once the
// browser runs; until then the platform window keeps the state alone.
class BrowserWindow {
public:
    virtual ~BrowserWindow() = default;
    virtual void setTitle(const std::u16string& title) = 0;
    // bounds: the restored (normal) rectangle; showCmd: SW_SHOWNORMAL, SW_SHOWMINIMIZED,
    // SW_SHOWMAXIMIZED or SW_HIDE. Not called while full screen.
    virtual void setBounds(const Rect& bounds, int showCmd) = 0;
    virtual void setFullScreen(bool fullScreen) = 0;
    virtual void setDarkTitleBar(bool dark) = 0;
};
#endif

struct WindowClass {
    std::u16string className;
    WindowProc procedure = nullptr;
    std::uint32_t background = 0;  // COLORREF 0x00BBGGRR
};

// Is there a display to show windows and dialogs on? Decided once, when the UI starts;
// always on Windows.
bool hasDisplay();

// OleInitialize's place: brings up the toolkit when a display exists. False on failure.
bool initializeUi();
void uninitializeUi();

bool registerWindowClass(const WindowClass& windowClass);
// CreateWindowExW; null when the class is unknown.
Window* createWindow(std::uint32_t exStyle, const std::u16string& className,
                     const std::u16string& title, std::uint32_t style, int x, int y, int width,
                     int height);
// DestroyWindow: sends WM_DESTROY, then drops the window's timers and queued messages.
bool destroyWindow(Window* window);
bool isWindow(Window* window);
void dragAcceptFiles(Window* window, bool accept);
void showWindow(Window* window, int showCommand);

// DefWindowProcW: WM_CLOSE destroys the window; everything else gives 0.
LResult defWindowProc(Window* window, unsigned message, WParam wParam, LParam lParam);
// SendMessageW: calls the window procedure at once, on the calling (UI) thread.
LResult sendMessage(Window* window, unsigned message, WParam wParam, LParam lParam);
// PostMessageW: thread-safe; false when the window is gone.
bool postMessage(Window* window, unsigned message, WParam wParam, LParam lParam);
// PeekMessageW with PM_REMOVE over [first, last]: takes the oldest such message off the
// queue without dispatching it.
bool peekMessage(Window* window, unsigned first, unsigned last, Message& message);
void postQuitMessage(int exitCode);
// GetMessageW / DispatchMessageW until WM_QUIT, which comes once no posted message is left;
// returns the quit code. Nested calls (modal loops) are allowed.
int runMessageLoop();

// SetTimer / KillTimer: WM_TIMER with wParam = id every `milliseconds` (10 at least, as
// USER_TIMER_MINIMUM) until killed. Setting a running timer restarts its delay.
void setTimer(Window* window, std::uintptr_t id, unsigned milliseconds);
void killTimer(Window* window, std::uintptr_t id);

Rect clientRect(Window* window);
std::uint32_t windowStyle(Window* window);
void setWindowStyle(Window* window, std::uint32_t style);
bool windowPlacement(Window* window, WindowPlacement& placement);
bool setWindowPlacement(Window* window, const WindowPlacement& placement);
// SetWindowPos without z-order: a change of size sends WM_SIZE.
void setWindowPos(Window* window, int x, int y, int width, int height, unsigned flags);
// MonitorFromWindow(MONITOR_DEFAULTTONEAREST) + GetMonitorInfoW: rcMonitor.
Rect monitorRect(Window* window);
// DwmSetWindowAttribute(DWMWA_USE_IMMERSIVE_DARK_MODE).
void setDarkTitleBar(Window* window, bool dark);
void setWindowTitle(Window* window, const std::u16string& title);
std::u16string windowTitle(Window* window);

#ifndef _WIN32
// The title-bar theme last set.
bool darkTitleBar(Window* window);
// The browser's window reports through these; on Windows the system does it.
void attachBrowserWindow(Window* window, BrowserWindow* browser);
// The user resized, minimised or restored the browser window: placement and WM_SIZE follow.
// bounds: the window's rectangle for SW_SHOWNORMAL (held to the minimum tracking size, the
// browser told so), the maximised rectangle for SW_SHOWMAXIMIZED; unused when minimised.
void browserWindowResized(Window* window, const Rect& bounds, int showCmd);
#endif

// Files dropped on the window arrive as WM_DROPFILES with a drop handle in wParam (the
// system's HDROP on Windows).
struct DropHandle;
#ifndef _WIN32
// Posts WM_DROPFILES carrying these paths (Windows form); false when the window is gone or
// does not accept files. A drop still queued when its window is destroyed is freed.
bool postDroppedFiles(Window* window, std::vector<std::u16string> paths);
#endif
// DragQueryFileW: the path of file `index`; empty past the end.
std::u16string dragQueryFile(DropHandle* drop, unsigned index);
unsigned dragFileCount(DropHandle* drop);
void dragFinish(DropHandle* drop);

}  // namespace quorva::platform
