#include "platform/posix/links.h"

#include <unistd.h>

namespace quorva::platform::posix {

std::optional<std::string> readSymbolicLink(const std::string& path) {
    // readlink truncates silently; a result that fills the buffer may have been cut.
    for (std::size_t size = 256; size <= (1u << 20); size *= 4) {
        std::string buffer(size, '\0');
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0) return std::nullopt;
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            return buffer;
        }
    }
    return std::nullopt;
}

}  // namespace quorva::platform::posix
