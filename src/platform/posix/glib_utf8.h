// UTF-16 to UTF-8 for text shown to a person, where a stray surrogate must not lose the
// whole message.
#pragma once
#include <string>

namespace quorva::platform::posix {

// Unpaired surrogates become U+FFFD; the text ends at the first NUL, as a C string does.
std::string displayUtf8(const std::u16string& text);

}  // namespace quorva::platform::posix
