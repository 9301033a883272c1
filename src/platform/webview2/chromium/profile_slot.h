// The browser profile of one instance of the program. Several instances may share one web
// view data folder, but a Chromium profile serves one browser only (a second launch on it is
// handed to the first browser, which ends the second), so every instance takes a profile
// folder of its own from a few reusable ones inside the data folder: the first whose lock no
// one holds. The instance holds the lock for its life and its browser inherits it, so the
// kernel lets go of it only once both have ended, crashed or not. A folder whose lock can be
// taken therefore belongs to no one running, and what it holds of its last user is garbage.
#pragma once
#include <memory>
#include <string>

#include "platform/com.h"
#include "platform/webview2/chromium/owned_fd.h"

namespace quorva::platform::chromium {

class ProfileSlot {
public:
    // More instances than this on one data folder are refused: it bounds what the folder
    // can hold.
    static constexpr int COUNT = 16;

    struct Taken {
        std::unique_ptr<ProfileSlot> slot;  // null when refused
        HRESULT failure = S_OK;
        std::string problem;  // for the diagnostic
    };

    // The first free profile under `dataFolder` (POSIX; made when missing), with its folder
    // for the host's message files, emptied of what its last user left there.
    static Taken take(const std::string& dataFolder);

    const std::string& profile() const { return path; }
    // To hand to the browser, which keeps the profile taken while it runs.
    int lock() const { return lockFile.get(); }
    int messageFolder() const { return messages.get(); }
    std::string messageFolderPath() const;
    // The browser's HOME, so that nothing it keeps per user lands outside the profile.
    std::string browserHome() const;

private:
    ProfileSlot(std::string path, OwnedFd lockFile, OwnedFd messages)
        : path(std::move(path)), lockFile(std::move(lockFile)), messages(std::move(messages)) {}

    std::string path;
    OwnedFd lockFile;
    OwnedFd messages;
};

}  // namespace quorva::platform::chromium
