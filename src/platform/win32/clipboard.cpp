#include "platform/clipboard.h"

#include <cstring>

#include <windows.h>

#include "platform/com.h"

namespace quorva::platform {
namespace {

bool isHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// What a paste will read: up to the first NUL, each unpaired surrogate as U+FFFD.
std::u16string pastableText(const std::u16string& text) {
    std::u16string result = text.substr(0, text.find(u'\0'));
    for (std::size_t i = 0; i < result.size(); ++i) {
        if (isHigh(result[i]) && i + 1 < result.size() && isLow(result[i + 1]))
            ++i;
        else if (isHigh(result[i]) || isLow(result[i]))
            result[i] = u'\uFFFD';
    }
    return result;
}

// A movable block holding the text and its terminating NUL, as CF_UNICODETEXT wants it.
HGLOBAL globalCopy(const std::u16string& text) {
    const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return nullptr;
    void* target = GlobalLock(memory);
    if (!target) {
        GlobalFree(memory);
        return nullptr;
    }
    std::memcpy(target, text.c_str(), bytes);
    GlobalUnlock(memory);
    return memory;
}

}  // namespace

bool setClipboardText(Window* owner, const std::u16string& text) {
    // A clipboard that another program holds open fails the copy at once.
    if (!OpenClipboard(nativeWindow(owner))) return false;
    bool placed = false;
    if (HGLOBAL memory = globalCopy(pastableText(text))) {
        placed = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, memory);
        // Once placed, the clipboard owns the memory.
        if (!placed) GlobalFree(memory);
    }
    CloseClipboard();
    return placed;
}

}  // namespace quorva::platform
