// The shell's drop handle, read with DragQueryFileW.
#include <windows.h>
#include <shellapi.h>

#include "platform/win32/wide.h"
#include "platform/window.h"

namespace quorva::platform {

namespace {

HDROP handleOf(DropHandle* drop) { return reinterpret_cast<HDROP>(drop); }

}  // namespace

std::u16string dragQueryFile(DropHandle* drop, unsigned index) {
    // The bound also keeps out 0xFFFFFFFF, which would ask for the count instead of a path.
    if (!drop || index >= dragFileCount(drop)) return {};
    const UINT length = DragQueryFileW(handleOf(drop), index, nullptr, 0);
    std::u16string path(length + 1, u'\0');
    // Neither call counts the terminator: a 12-unit path needs 13 units here, and the resize drops
    // the NUL again.
    path.resize(DragQueryFileW(handleOf(drop), index, win32::wide(path.data()), length + 1));
    return path;
}

unsigned dragFileCount(DropHandle* drop) {
    return drop ? DragQueryFileW(handleOf(drop), 0xFFFFFFFF, nullptr, 0) : 0;
}

// Frees the shell's memory; the handle must not be queried afterwards.
void dragFinish(DropHandle* drop) {
    if (drop) DragFinish(handleOf(drop));
}

}  // namespace quorva::platform
