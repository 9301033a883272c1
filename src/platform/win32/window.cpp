// Window classes and windows: one system window procedure hands every message to the host's
// procedure for the window's class, with the HWND as the Window pointer.
#include "platform/window.h"

#include <map>

#include "platform/com.h"
#include "platform/win32/wide.h"

namespace quorva::platform {

namespace {

std::map<std::u16string, WindowProc>& windowClasses() {
    static std::map<std::u16string, WindowProc> classes;
    return classes;
}

Window* windowOf(HWND hwnd) { return reinterpret_cast<Window*>(hwnd); }

// The host's procedure travels in the creation parameters and stays in GWLP_USERDATA. The
// few messages before WM_NCCREATE (the first WM_GETMINMAXINFO) get the system's answer.
LRESULT CALLBACK dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    const auto procedure = reinterpret_cast<WindowProc>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!procedure) return DefWindowProcW(hwnd, message, wParam, lParam);
    return procedure(windowOf(hwnd), message, wParam, lParam);
}

}  // namespace

bool hasDisplay() { return true; }

// The first steps of start-up: COM for the window's thread, no system boxes for a drive
// without media, and libraries loaded later only from System32 and folders the program
// names, never from the current folder or PATH.
bool initializeUi() {
    if (FAILED(OleInitialize(nullptr))) return false;
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32 | LOAD_LIBRARY_SEARCH_USER_DIRS);
    return true;
}

void uninitializeUi() { OleUninitialize(); }

bool registerWindowClass(const WindowClass& windowClass) {
    if (windowClass.className.empty() || !windowClass.procedure) return false;
    WNDCLASSEXW native{};
    native.cbSize = sizeof native;
    native.lpfnWndProc = dispatch;
    native.hInstance = GetModuleHandleW(nullptr);
    native.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    native.hbrBackground = CreateSolidBrush(windowClass.background);
    native.lpszClassName = wide(windowClass.className);
    if (!RegisterClassExW(&native)) {
        DeleteObject(native.hbrBackground);
        return false;
    }
    windowClasses()[windowClass.className] = windowClass.procedure;
    return true;
}

Window* createWindow(std::uint32_t exStyle, const std::u16string& className,
                     const std::u16string& title, std::uint32_t style, int x, int y, int width,
                     int height) {
    const auto found = windowClasses().find(className);
    if (found == windowClasses().end()) return nullptr;
    return windowOf(CreateWindowExW(exStyle, wide(className), wide(title), style, x, y, width,
                                    height, nullptr, nullptr, GetModuleHandleW(nullptr),
                                    reinterpret_cast<void*>(found->second)));
}

bool destroyWindow(Window* window) { return DestroyWindow(nativeWindow(window)); }

bool isWindow(Window* window) { return window && IsWindow(nativeWindow(window)); }

void dragAcceptFiles(Window* window, bool accept) { DragAcceptFiles(nativeWindow(window), accept); }

void showWindow(Window* window, int showCommand) { ShowWindow(nativeWindow(window), showCommand); }

LResult defWindowProc(Window* window, unsigned message, WParam wParam, LParam lParam) {
    return DefWindowProcW(nativeWindow(window), message, wParam, lParam);
}

LResult sendMessage(Window* window, unsigned message, WParam wParam, LParam lParam) {
    return SendMessageW(nativeWindow(window), message, wParam, lParam);
}

std::uint32_t windowStyle(Window* window) {
    return static_cast<std::uint32_t>(GetWindowLongPtrW(nativeWindow(window), GWL_STYLE));
}

void setWindowStyle(Window* window, std::uint32_t style) {
    SetWindowLongPtrW(nativeWindow(window), GWL_STYLE, static_cast<LONG_PTR>(style));
}

void setWindowTitle(Window* window, const std::u16string& title) {
    SetWindowTextW(nativeWindow(window), wide(title));
}

std::u16string windowTitle(Window* window) {
    const HWND hwnd = nativeWindow(window);
    std::u16string title(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, u'\0');
    title.resize(static_cast<std::size_t>(
        GetWindowTextW(hwnd, win32::wide(title.data()), static_cast<int>(title.size()))));
    return title;
}

}  // namespace quorva::platform
