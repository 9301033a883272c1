#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/drive_map.h"
#include "platform/posix/links.h"

namespace quorva::platform {
namespace {

bool isDescriptor(FileHandle handle) { return handle >= 0 && handle <= INT_MAX; }

std::optional<std::string> posixPath(const std::u16string& path) {
    return posix::driveMap().toPosix(path);
}

// Descriptors 0 to 2 belong to the standard streams, and 0 would read as a null handle.
int awayFromStandardStreams(int fd) {
    if (fd < 0 || fd > 2) return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    return moved;
}

int openDescriptor(const std::string& path, FileAccess access, FileDisposition disposition) {
    if (access == FileAccess::ReadAttributes || access == FileAccess::FileAttributes) {
        // O_PATH opens folders as well and never blocks on a FIFO; nothing is created.
        if (disposition != FileDisposition::OpenExisting) return -1;
        return ::open(path.c_str(), O_PATH | O_CLOEXEC);
    }
    int flags = (access == FileAccess::Read ? O_RDONLY : O_WRONLY) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (disposition == FileDisposition::CreateAlways) flags |= O_CREAT;
    return ::open(path.c_str(), flags, 0666);
}

// What cannot be examined counts as a folder, so it is refused.
bool isFolder(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode);
}

// Reading and writing are for regular files only: a folder fails as on Windows, and a
// FIFO or device named by a document must not hang or feed the host. O_NONBLOCK kept the
// open itself from waiting.
bool prepareContent(int fd, FileShare share, FileDisposition disposition) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return false;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return false;
    // Lock before truncating, so a second exclusive writer fails without emptying the file.
    if (share == FileShare::Exclusive && ::flock(fd, LOCK_EX | LOCK_NB) != 0) return false;
    return disposition != FileDisposition::CreateAlways || ::ftruncate(fd, 0) == 0;
}

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool syncToDisk(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace

FileHandle createFile(const std::u16string& path, FileAccess access, FileShare share,
                      FileDisposition disposition) {
    const auto posix = posixPath(path);
    if (!posix) return INVALID_FILE_HANDLE;
    const int fd = awayFromStandardStreams(openDescriptor(*posix, access, disposition));
    if (fd < 0) return INVALID_FILE_HANDLE;
    bool ready = false;
    if (access == FileAccess::ReadAttributes)
        ready = share == FileShare::ReadWriteDelete;
    else if (access == FileAccess::FileAttributes)
        ready = share == FileShare::ReadWriteDelete && !isFolder(fd);
    else
        ready = prepareContent(fd, share, disposition);
    if (!ready) {
        ::close(fd);
        return INVALID_FILE_HANDLE;
    }
    return fd;
}

void closeFile(FileHandle handle) {
    if (isDescriptor(handle)) ::close(static_cast<int>(handle));
}

bool fileSize(FileHandle handle, std::uint64_t& size) {
    struct stat status {};
    if (!isDescriptor(handle) || ::fstat(static_cast<int>(handle), &status) != 0) return false;
    size = static_cast<std::uint64_t>(status.st_size);
    return true;
}

bool readFile(FileHandle handle, void* buffer, std::uint32_t count, std::uint32_t& done) {
    done = 0;
    if (!isDescriptor(handle)) return false;
    // ReadFile on a file returns short only at its end; read(2) may stop earlier.
    while (done < count) {
        const ssize_t n = ::read(static_cast<int>(handle), static_cast<char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        done += static_cast<std::uint32_t>(n);
    }
    return true;
}

bool writeFile(FileHandle handle, const void* data, std::uint32_t count, std::uint32_t& done) {
    done = 0;
    if (!isDescriptor(handle)) return false;
    while (done < count) {
        const ssize_t n = ::write(static_cast<int>(handle), static_cast<const char*>(data) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::uint32_t>(n);
    }
    return true;
}

std::u16string finalPathNameByHandle(FileHandle handle) {
    if (!isDescriptor(handle)) return {};
    const int fd = static_cast<int>(handle);
    const auto target = posix::readSymbolicLink("/proc/self/fd/" + std::to_string(fd));
    if (!target || target->empty() || target->front() != '/') return {};
    // The kernel's name is stale once the object was removed or renamed over; it must
    // still lead to the very object the handle holds.
    struct stat opened {}, named {};
    if (::fstat(fd, &opened) != 0 || ::stat(target->c_str(), &named) != 0 ||
        opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)
        return {};
    const posix::DriveMap& map = posix::driveMap();
    const posix::Volume* volume = map.volumeOf(*target);
    if (!volume || !volume->finalPaths) return {};
    const auto windows = map.toWindows(*target);
    if (!windows) return {};
    return volume->driveLetter ? u"\\\\?\\" + *windows : u"\\\\?\\UNC\\" + windows->substr(2);
}

std::u16string fullPathName(const std::u16string& path) {
    if (path.empty() || path.front() == u'\\' || path.front() == u'/' ||
        path.find_first_of(std::u16string_view(u":\0", 2)) != std::u16string::npos)
        return {};
    const std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
    if (!cwd) return {};
    auto result = posix::driveMap().toWindows(cwd.get());
    if (!result) return {};
    // The root is C:\ or \\wsl.localhost\Distro\ ; ".." never climbs above it.
    const std::size_t rootLength =
        (*result)[1] == u':' ? 3 : result->find(u'\\', result->find(u'\\', 2) + 1) + 1;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of(u"\\/", start);
        if (end == std::u16string::npos) end = path.size();
        const std::u16string_view component(path.data() + start, end - start);
        if (component == u"..") {
            if (result->size() > rootLength) result->resize(std::max(result->rfind(u'\\'), rootLength));
        } else if (!component.empty() && component != u".") {
            if (result->back() != u'\\') *result += u'\\';
            *result += component;
        }
        start = end + 1;
    }
    return *result;
}

bool volumeIgnoresCase(const std::u16string& path) {
    const posix::Volume* volume = posix::driveMap().volumeNamed(path);
    return volume && volume->caseInsensitive;
}

std::uint32_t fileAttributes(const std::u16string& path) {
    const auto posix = posixPath(path);
    struct stat status {};
    if (!posix || ::stat(posix->c_str(), &status) != 0) return INVALID_FILE_ATTRIBUTES;
    return S_ISDIR(status.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

bool createDirectory(const std::u16string& path) {
    const auto posix = posixPath(path);
    return posix && ::mkdir(posix->c_str(), 0777) == 0;
}

bool moveFileReplace(const std::u16string& from, const std::u16string& to) {
    const auto source = posixPath(from);
    const auto target = posixPath(to);
    if (!source || !target) return false;
    // The content reaches the disk before the new name does, or a crash could leave an
    // empty file under the name that held good data.
    if (!syncToDisk(*source) || ::rename(source->c_str(), target->c_str()) != 0) return false;
    const std::string sourceFolder = parentOf(*source);
    const std::string targetFolder = parentOf(*target);
    return syncToDisk(targetFolder) && (sourceFolder == targetFolder || syncToDisk(sourceFolder));
}

bool deleteFile(const std::u16string& path) {
    const auto posix = posixPath(path);
    return posix && ::unlink(posix->c_str()) == 0;
}

}  // namespace quorva::platform
