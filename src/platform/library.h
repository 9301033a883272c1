// LoadLibraryExW / GetProcAddress / FreeLibrary for the browser loader beside the executable.
#pragma once
#include <string>

namespace quorva::platform {

struct Library;

// Loads exactly that file; its own dependencies come from beside it and the system only.
// Null on failure.
Library* loadLibrary(const std::u16string& path);
void* libraryExport(Library* library, const char* name);
void freeLibrary(Library* library);

}  // namespace quorva::platform
