// Strings that WebView2 getters hand out, copied and freed at once.
#pragma once
#include <optional>
#include <string>

#include "platform/com.h"
#include "webview/co_task_string.h"

namespace quorva {

// Calls `getter(LPWSTR*)`; nothing when it fails. The string is freed whatever the result.
template <class Getter>
std::optional<std::u16string> comString(Getter&& getter) {
    LPWSTR raw = nullptr;
    const HRESULT result = getter(&raw);
    std::u16string text = takeCoTaskString(raw);
    if (FAILED(result)) return std::nullopt;
    return text;
}

}  // namespace quorva
