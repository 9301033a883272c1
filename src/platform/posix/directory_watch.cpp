#include "platform/directory_watch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>
#include <thread>

#include "platform/posix/drive_map.h"
#include "platform/posix/unicode.h"

namespace quorva::platform {

struct SignalEvent {
    int fd = -1;
};

struct DirectoryWatch {
    int fd = -1;
};

namespace {

// Room for a burst of saves; the kernel reports an overflow beyond its own queue anyway.
constexpr std::size_t BUFFER_SIZE = 16384;

constexpr std::uint32_t WATCH_MASK = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                     IN_MODIFY | IN_CLOSE_WRITE | IN_ONLYDIR | IN_EXCL_UNLINK;

}  // namespace

SignalEvent* createSignalEvent() {
    int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return fd < 0 ? nullptr : new SignalEvent{fd};
}

void setSignalEvent(SignalEvent* event) {
    if (!event) return;
    // Never read back, so the counter stays non-zero: a manual-reset event.
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(event->fd, &one, sizeof one);
}

void closeSignalEvent(SignalEvent* event) {
    if (!event) return;
    close(event->fd);
    delete event;
}

DirectoryWatch* openDirectoryWatch(const std::u16string& folder) {
    auto path = posix::driveMap().toPosix(folder);
    if (!path || path->empty() || (*path)[0] != '/') return nullptr;
    int fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fd < 0) return nullptr;
    if (inotify_add_watch(fd, path->c_str(), WATCH_MASK) < 0) {
        close(fd);
        return nullptr;
    }
    return new DirectoryWatch{fd};
}

void closeDirectoryWatch(DirectoryWatch* watch) {
    if (!watch) return;
    const int fd = watch->fd;
    delete watch;
    // Closing an inotify descriptor waits out the kernel's grace period, often 10 to 20 ms:
    // done aside, so that whoever stops the watch (a reload on its way) is not held up.
    try {
        std::thread([fd] { close(fd); }).detach();
    } catch (const std::system_error&) {
        close(fd);
    }
}

WatchWait waitForDirectoryChanges(DirectoryWatch* watch, SignalEvent* stop,
                                  std::vector<std::u16string>& names) {
    names.clear();
    if (!watch || !stop) return WatchWait::Failed;
    pollfd fds[2] = {{stop->fd, POLLIN, 0}, {watch->fd, POLLIN, 0}};
    for (;;) {
        int ready = poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return WatchWait::Failed;
        if (fds[0].revents) return WatchWait::Stopped;
        if (fds[1].revents & POLLIN) break;
        if (fds[1].revents) return WatchWait::Failed;
    }
    alignas(inotify_event) char buffer[BUFFER_SIZE];
    ssize_t length = read(watch->fd, buffer, sizeof buffer);
    if (length < 0) return errno == EAGAIN || errno == EINTR ? WatchWait::Changes : WatchWait::Failed;
    bool overflow = false;
    bool ended = false;
    for (ssize_t offset = 0; offset + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
        if (event->mask & IN_Q_OVERFLOW) overflow = true;
        if (event->mask & IN_IGNORED) ended = true;
        if (event->len) {
            if (auto name = posix::toUtf16(event->name)) names.push_back(std::move(*name));
        }
        offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    // Once the folder itself is gone nothing more can arrive.
    if (ended) return WatchWait::Failed;
    return overflow ? WatchWait::Overflow : WatchWait::Changes;
}

}  // namespace quorva::platform
