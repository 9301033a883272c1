// Strings handed out through the interfaces: COM task memory that the caller frees.
#pragma once
#include <string_view>

#include "platform/com.h"

namespace quorva::platform::chromium {

// A NUL-terminated copy in *out; E_OUTOFMEMORY (and null) when there is no memory.
HRESULT copyToCoTaskMemory(std::u16string_view text, LPWSTR* out);

}  // namespace quorva::platform::chromium
