#include "webview/co_task_string.h"

#include <memory>

namespace quorva {

std::u16string takeCoTaskString(LPWSTR p) {
    // Freed even when the copy throws.
    const std::unique_ptr<void, void (*)(LPVOID)> owner(p, CoTaskMemFree);
    return p == nullptr ? std::u16string() : std::u16string(platform::utf16(p));
}

}  // namespace quorva
