#include "platform/text.h"

#include <windows.h>

#include "platform/win32/wide.h"

namespace quorva::platform {
namespace {

bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

}  // namespace

void lowerCaseInPlace(std::u16string& text) {
    // Runs between surrogates only: the system would lower a pair as one character, and
    // CharLowerBuffW takes a 32-bit count.
    constexpr std::size_t MAX_RUN = 1u << 30;
    std::size_t start = 0;
    while (start < text.size()) {
        if (isSurrogate(text[start])) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < text.size() && !isSurrogate(text[end]) && end - start < MAX_RUN) ++end;
        CharLowerBuffW(win32::wide(text.data() + start), static_cast<DWORD>(end - start));
        start = end;
    }
}

}  // namespace quorva::platform
