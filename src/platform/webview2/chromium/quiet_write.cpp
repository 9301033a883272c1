/*
 * Blocks SIGPIPE on the calling thread around one write, takes back the signal if that write
 * raised it, then restores the old mask.
 */
#include "platform/webview2/chromium/quiet_write.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace quorva::platform::chromium {

ssize_t writeWithoutSigpipe(int fd, const void* data, std::size_t size) {
    sigset_t pipeOnly, previous, pendingBefore;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    sigpending(&pendingBefore);
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous);
    const ssize_t written = write(fd, data, size);
    // Kept here because the signal calls below may change errno before the caller reads it.
    const int error = errno;
    // Take back the SIGPIPE this write raised (not one that was pending already).
    if (written < 0 && error == EPIPE && !sigismember(&pendingBefore, SIGPIPE)) {
        // A zero timeout only polls, so this cannot block.
        const timespec now{0, 0};
        sigtimedwait(&pipeOnly, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return written;
}

}  // namespace quorva::platform::chromium
