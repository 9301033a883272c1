// Names a page cannot guess: the binding, the isolated world, private DOM events, files.
#pragma once
#include <string>

namespace quorva::platform::chromium {

// `bytes` bytes from the kernel's random source, as lower-case hex.
std::string randomHex(std::size_t bytes);

}  // namespace quorva::platform::chromium
