// The page's "copy".
#pragma once
#include <string>

namespace quorva {

// Puts the text on the clipboard; up to 16 MiB of UTF-8, failures are silent.
void copyToClipboard(const std::string& text);

}  // namespace quorva
