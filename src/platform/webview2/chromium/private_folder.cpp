/*
 * Makes or opens a folder and returns it as an open descriptor once its type, owner and mode pass,
 * or else an empty descriptor with the reason. Callers must test fd before using it.
 */
#include "platform/webview2/chromium/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quorva::platform::chromium {

namespace {

PrivateFolder refused(std::string problem) { return {OwnedFd(), std::move(problem)}; }

}  // namespace

PrivateFolder openPrivateFolder(int parent, const std::string& name) {
    if (mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST)
        return refused(name + " cannot be made: " + std::strerror(errno));
    OwnedFd folder(openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder) {
        // Saved first, because fstatat may overwrite errno and the messages below still need the
        // reason openat failed.
        const int error = errno;
        struct stat link;
        if (fstatat(parent, name.c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(link.st_mode))
            return refused(name + " is a symbolic link");
        if (error == ENOTDIR) return refused(name + " is not a folder");
        return refused(name + " cannot be opened: " + std::strerror(error));
    }
    struct stat info;
    if (fstat(folder.get(), &info) != 0)
        return refused(name + " cannot be examined: " + std::strerror(errno));
    if (info.st_uid != geteuid()) return refused(name + " belongs to another user");
    // One group or other bit is enough to refuse: 0755 & 077 leaves 055, while 0700 leaves 0.
    if ((info.st_mode & 077) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        return refused(name + " is open to other users (mode " + mode + ")");
    }
    return {std::move(folder), {}};
}

}  // namespace quorva::platform::chromium
