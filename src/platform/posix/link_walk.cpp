#include <algorithm>
#include <deque>
#include <string>
#include <string_view>

#include <sys/stat.h>

#include "platform/files.h"
#include "platform/posix/drive_map.h"
#include "platform/posix/links.h"

namespace quorva::platform {
namespace {

// The kernel's own limit on links followed in one lookup.
constexpr int MAX_LINKS = 40;

// `folder` is "" for the POSIX root.
bool isBelow(std::string_view path, std::string_view folder) {
    return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

// Puts the names of `path` in front of what is still to walk, in their order.
void walkNext(std::deque<std::string>& pending, std::string_view path) {
    std::deque<std::string> names;
    while (!path.empty()) {
        const std::size_t slash = std::min(path.find('/'), path.size());
        if (slash > 0) names.emplace_back(path.substr(0, slash));
        path.remove_prefix(std::min(slash + 1, path.size()));
    }
    pending.insert(pending.begin(), names.begin(), names.end());
}

}  // namespace

std::u16string resolveBelow(const std::u16string& folder, const std::u16string& relative) {
    const posix::DriveMap& map = posix::driveMap();
    const auto base = map.toPosix(folder);
    const auto target = map.toPosix(folder + u"\\" + relative);
    if (!base || !target || base->empty() || base->front() != '/') return {};
    const std::string root = *base == "/" ? std::string() : *base;
    if (!isBelow(*target, root)) return {};

    std::deque<std::string> pending;
    walkNext(pending, std::string_view(*target).substr(root.size()));
    // Holds no link at any time, so its textual parent is its real parent.
    std::string resolved = root;
    int links = 0;
    while (!pending.empty()) {
        const std::string name = std::move(pending.front());
        pending.pop_front();
        if (name == ".") continue;
        if (name == "..") {
            if (resolved.size() <= root.size()) return {};
            resolved.resize(resolved.rfind('/'));
            continue;
        }
        const std::string next = resolved + '/' + name;
        struct stat status {};
        if (::lstat(next.c_str(), &status) != 0) return {};
        if (S_ISLNK(status.st_mode)) {
            const auto link = posix::readSymbolicLink(next);
            if (!link || link->empty() || ++links > MAX_LINKS) return {};
            if (link->front() == '/') {
                // Only an absolute link that names the folder itself can be walked on.
                if (*link != root && !isBelow(*link, root)) return {};
                resolved = root;
                walkNext(pending, std::string_view(*link).substr(root.size()));
            } else {
                walkNext(pending, *link);
            }
            continue;
        }
        if (!pending.empty() && !S_ISDIR(status.st_mode)) return {};
        resolved = next;
    }
    if (resolved.size() <= root.size()) return {};
    return map.toWindows(resolved).value_or(std::u16string());
}

}  // namespace quorva::platform
