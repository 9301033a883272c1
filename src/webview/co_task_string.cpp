#include "webview/co_task_string.h"

#include <memory>

namespace quorva {

std::u16string takeCoTaskString(LPWSTR p) {
    // Freed even when the copy throws.
    const std::unique_ptr<char16_t, void (*)(LPVOID)> owner(p, CoTaskMemFree);
    return p == nullptr ? std::u16string() : std::u16string(p);
}

}  // namespace quorva
