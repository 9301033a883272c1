/*
 * Copies UTF-16 text into a new NUL-terminated block from CoTaskMemAlloc.
 */
#include "platform/webview2/chromium/co_task_string.h"

#include <cstring>

namespace quorva::platform::chromium {

HRESULT copyToCoTaskMemory(std::u16string_view text, LPWSTR* out) {
    if (out == nullptr) return E_POINTER;
    auto* copy = static_cast<char16_t*>(CoTaskMemAlloc((text.size() + 1) * sizeof(char16_t)));
    *out = copy;
    if (copy == nullptr) return E_OUTOFMEMORY;
    // An empty view may hold a null pointer, which memcpy must not get even for zero bytes.
    if (!text.empty()) std::memcpy(copy, text.data(), text.size() * sizeof(char16_t));
    copy[text.size()] = u'\0';
    return S_OK;
}

}  // namespace quorva::platform::chromium
