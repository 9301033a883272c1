// HDROP's stand-in: the dropped paths travel in WM_DROPFILES's wParam until dragFinish.
#include <utility>

#include "platform/posix/message_queue.h"
#include "platform/posix/window_object.h"

namespace quorva::platform {

struct DropHandle {
    std::vector<std::u16string> paths;
};

namespace {

// The drop belongs to its message: if the window goes before the message is handled, the
// drop goes with it.
void discardDrop(WParam wParam, LParam) { delete reinterpret_cast<DropHandle*>(wParam); }

}  // namespace

// A window that does not accept files is not a drop target.
bool postDroppedFiles(Window* window, std::vector<std::u16string> paths) {
    if (!isWindow(window) || !(window->exStyle & WS_EX_ACCEPTFILES)) return false;
    auto* drop = new DropHandle{std::move(paths)};
    if (posix::postOwnedMessage(window, WM_DROPFILES, reinterpret_cast<WParam>(drop), 0,
                                discardDrop))
        return true;
    delete drop;
    return false;
}

std::u16string dragQueryFile(DropHandle* drop, unsigned index) {
    if (!drop || index >= drop->paths.size()) return {};
    return drop->paths[index];
}

unsigned dragFileCount(DropHandle* drop) {
    return drop ? static_cast<unsigned>(drop->paths.size()) : 0;
}

void dragFinish(DropHandle* drop) { delete drop; }

}  // namespace quorva::platform
