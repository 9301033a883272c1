/*
 * Loads shared objects named by Windows paths through the dl functions; a Library pointer is the
 * dlopen handle itself, and null means nothing was loaded.
 */
#include "platform/library.h"

#include <dlfcn.h>

#include "platform/posix/drive_map.h"

namespace quorva::platform {

Library* loadLibrary(const std::u16string& path) {
    auto posixPath = posix::driveMap().toPosix(path);
    // dlopen would search the library directories for a bare name, so only absolute paths pass.
    if (!posixPath || posixPath->empty() || (*posixPath)[0] != '/') return nullptr;
    // RTLD_LOCAL keeps the loader's symbols from leaking into later loads.
    return static_cast<Library*>(dlopen(posixPath->c_str(), RTLD_NOW | RTLD_LOCAL));
}

void* libraryExport(Library* library, const char* name) {
    return library ? dlsym(library, name) : nullptr;
}

void freeLibrary(Library* library) {
    if (library) dlclose(library);
}

}  // namespace quorva::platform
