// write() to a pipe whose reader is gone raises SIGPIPE, whose default ends the process:
// the host must not die because the browser did.
#pragma once
#include <sys/types.h>

#include <cstddef>

namespace quorva::platform::chromium {

// write(2) with SIGPIPE held back on this thread; a broken pipe is just EPIPE.
ssize_t writeWithoutSigpipe(int fd, const void* data, std::size_t size);

}  // namespace quorva::platform::chromium
