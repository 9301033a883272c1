// Base64 for response bodies, which the DevTools protocol carries as text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace quorva::platform::chromium {

// Appends the standard base64 (with padding) of `size` bytes. Feeding a long body in
// pieces gives the same text as one call when every piece but the last is a multiple of 3.
void appendBase64(std::string& out, const std::uint8_t* data, std::size_t size);

}  // namespace quorva::platform::chromium
