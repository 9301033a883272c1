/*
 * Finds a browser profile folder that no other instance holds and prepares it for use. take()
 * tries instance-1 up to instance-COUNT and claims one by a file lock; only then does it clear old
 * message files and open the subfolders. The lock's descriptor moves into the returned
 * ProfileSlot, since closing it would give up the claim.
 */
#include "platform/webview2/chromium/profile_slot.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/webview2/chromium/hresults.h"
#include "platform/webview2/chromium/private_folder.h"

namespace quorva::platform::chromium {

namespace {

constexpr char SLOT_PREFIX[] = "instance-";
constexpr char LOCK_FILE[] = "instance.lock";
constexpr char MESSAGE_FOLDER[] = "host-messages";
constexpr char HOME_FOLDER[] = "browser-home";

// Message files (m<seq>-<random>.json) of the profile's last user.
void removeMessageFiles(int folder) {
    // closedir also closes the descriptor given to fdopendir, so it gets a copy and the caller's
    // stays open.
    const int copy = fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR* directory = copy < 0 ? nullptr : fdopendir(copy);
    if (!directory) {
        if (copy >= 0) close(copy);
        return;
    }
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        // More than 6 characters means at least one between the m and .json.
        if (name.size() > 6 && name[0] == 'm' && name.ends_with(".json"))
            unlinkat(folder, name.c_str(), 0);
    }
    closedir(directory);
}

ProfileSlot::Taken refused(HRESULT failure, std::string problem) {
    return {nullptr, failure, std::move(problem)};
}

}  // namespace

std::string ProfileSlot::messageFolderPath() const { return path + "/" + MESSAGE_FOLDER; }

std::string ProfileSlot::browserHome() const { return path + "/" + HOME_FOLDER; }

ProfileSlot::Taken ProfileSlot::take(const std::string& dataFolder) {
    // The result is not checked: an existing folder is fine, and a real failure shows in the open
    // below.
    mkdir(dataFolder.c_str(), 0700);
    const OwnedFd data(open(dataFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!data)
        return refused(ACCESS_DENIED,
                       "web view data folder " + dataFolder + ": " + std::strerror(errno));
    for (int number = 1; number <= COUNT; ++number) {
        const std::string name = SLOT_PREFIX + std::to_string(number);
        PrivateFolder folder = openPrivateFolder(data.get(), name);
        if (!folder.fd) return refused(ACCESS_DENIED, dataFolder + "/" + folder.problem);
        OwnedFd lock(openat(folder.fd.get(), LOCK_FILE,
                            O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!lock)
            return refused(ACCESS_DENIED, dataFolder + "/" + name + "/" + LOCK_FILE + ": " +
                                              std::strerror(errno));
        // LOCK_NB makes a held lock fail at once instead of waiting. Only that case moves on to
        // the next number; other errors end the search. The lock, not the existence of its file,
        // marks a slot as taken.
        if (flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) continue;  // another instance's
            return refused(ACCESS_DENIED, dataFolder + "/" + name + "/" + LOCK_FILE + ": " +
                                              std::strerror(errno));
        }
        PrivateFolder messages = openPrivateFolder(folder.fd.get(), MESSAGE_FOLDER);
        if (!messages.fd)
            return refused(ACCESS_DENIED, dataFolder + "/" + name + "/" + messages.problem);
        // Has to come after flock, or it could delete files that a running instance still uses.
        removeMessageFiles(messages.fd.get());
        // Opened only to make and check the folder; the descriptor closes on return, and
        // browserHome() gives the path.
        const PrivateFolder home = openPrivateFolder(folder.fd.get(), HOME_FOLDER);
        if (!home.fd) return refused(ACCESS_DENIED, dataFolder + "/" + name + "/" + home.problem);
        return {std::unique_ptr<ProfileSlot>(new ProfileSlot(dataFolder + "/" + name,
                                                             std::move(lock),
                                                             std::move(messages.fd))),
                S_OK,
                {}};
    }
    return refused(BUSY, "every browser profile in " + dataFolder + " is in use");
}

}  // namespace quorva::platform::chromium
