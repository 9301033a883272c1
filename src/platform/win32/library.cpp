#include "platform/library.h"

#include <windows.h>

#include "platform/com.h"
#include "platform/win32/wide.h"

namespace quorva::platform {

Library* loadLibrary(const std::u16string& path) {
    // Exactly the file named, never one found along a search path: with these flags the
    // system refuses a name that is not a full path, and the library's own dependencies
    // come from its folder and System32 only.
    if (!win32::passesWhole(path)) return nullptr;
    HMODULE module = LoadLibraryExW(wide(path), nullptr,
                                    LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    return reinterpret_cast<Library*>(module);
}

void* libraryExport(Library* library, const char* name) {
    if (!library) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(library), name));
}

void freeLibrary(Library* library) {
    if (library) FreeLibrary(reinterpret_cast<HMODULE>(library));
}

}  // namespace quorva::platform
