// A file descriptor closed when its owner goes.
#pragma once
#include <unistd.h>

#include <utility>

namespace quorva::platform::chromium {

// Owns one descriptor at a time, with -1 standing for none. Moving hands the number over and
// leaves -1 behind, so close runs once for each descriptor; move assignment first closes what it
// held, and get() lends without giving up ownership.
class OwnedFd {
public:
    OwnedFd() = default;
    explicit OwnedFd(int fd) : fd(fd) {}
    OwnedFd(OwnedFd&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    OwnedFd& operator=(OwnedFd&& other) noexcept {
        if (this != &other) {
            reset();
            fd = std::exchange(other.fd, -1);
        }
        return *this;
    }
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;
    ~OwnedFd() { reset(); }

    int get() const { return fd; }
    explicit operator bool() const { return fd >= 0; }
    void reset() {
        if (fd >= 0) close(fd);
        fd = -1;
    }

private:
    int fd = -1;
};

}  // namespace quorva::platform::chromium
