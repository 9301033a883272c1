// Strings that WebView2 hands out in COM task memory.
#pragma once
#include <string>

#include "platform/com.h"

namespace quorva {

// Copies the string (empty for null) and frees the COM memory in every case.
std::u16string takeCoTaskString(LPWSTR p);

}  // namespace quorva
