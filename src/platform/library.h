// LoadLibraryExW / GetProcAddress / FreeLibrary for the browser loader beside the executable.
#pragma once
#include <string>

namespace quorva::platform {

struct Library;

// The browser loader's file name beside the executable.
#ifdef _WIN32
inline constexpr char16_t WEBVIEW_LOADER_NAME[] = u"WebView2Loader.dll";
#else
inline constexpr char16_t WEBVIEW_LOADER_NAME[] = u"libWebView2Loader.so";
#endif

// Loads exactly that file; its own dependencies come from beside it and the system only.
// Null on failure.
Library* loadLibrary(const std::u16string& path);
void* libraryExport(Library* library, const char* name);
void freeLibrary(Library* library);

}  // namespace quorva::platform
