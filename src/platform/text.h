// Locale-free text services the host needs from the system.
#pragma once
#include <string>

namespace quorva::platform {

// CharLowerBuffW: lower-cases every UTF-16 unit in place (surrogates stay as they are).
void lowerCaseInPlace(std::u16string& text);

}  // namespace quorva::platform
