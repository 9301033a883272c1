// Closes a file handle at scope exit unless it is null or invalid.
#pragma once
#include "platform/files.h"

namespace quorva {

class HandleCloser {
public:
    explicit HandleCloser(platform::FileHandle handle) : handle_(handle) {}
    ~HandleCloser() {
        if (handle_ != 0 && handle_ != platform::INVALID_FILE_HANDLE) platform::closeFile(handle_);
    }
    HandleCloser(const HandleCloser&) = delete;
    HandleCloser& operator=(const HandleCloser&) = delete;

    platform::FileHandle get() const { return handle_; }

private:
    platform::FileHandle handle_;
};

}  // namespace quorva
