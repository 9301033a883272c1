// readlink(2) without a length limit of its own.
#pragma once
#include <optional>
#include <string>

namespace quorva::platform::posix {

// The target text of a symbolic link (also the kernel's /proc/self/exe and /proc/self/fd/N).
std::optional<std::string> readSymbolicLink(const std::string& path);

}  // namespace quorva::platform::posix
