// Every path from outside passes through here before the file system is touched. Two kinds
// of location are accepted, local drives (X:\...) and WSL distributions behind the wsl$
// and wsl.localhost shares; everything else is refused. Accepted paths are brought into one
// canonical form, which the rest of the host stores, compares and displays. No state: safe
// from the UI thread and the watcher thread alike.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace quorva {

enum class PathKind : std::int32_t {
    Invalid = 0,
    LocalDrive = 1,
    Wsl = 2,
};

struct PathInfo {
    PathKind kind = PathKind::Invalid;
    std::u16string full;          // root + relative: the canonical form
    std::u16string root;          // "C:\" as written, or \\wsl$\Distro\ with the host in lower case
    std::u16string relative;      // kept components joined by "\", no outer separators
    std::u16string distribution;  // the WSL distribution as written; empty for drives
};

// Longest path accepted for classification, in UTF-16 units.
inline constexpr std::size_t MAX_PATH_UNITS = 32767;
// Canonical paths this long or longer are opened through the \\?\ form.
inline constexpr std::size_t EXTENDED_PATH_THRESHOLD = 248;

// Never throws on bad input: Invalid with every string empty.
PathInfo classifyPath(std::u16string path);
// The canonical path, with \\?\ or \\?\UNC\ in front when it is long; empty when invalid.
std::u16string toExtendedPath(const std::u16string& path);
// Absolute paths are canonicalised; relative ones are completed against the current
// directory. Empty for rooted or drive-relative forms and unsupported locations.
std::u16string fullPath(const std::u16string& path);
// The canonical path of what the handle really refers to, after links and junctions;
// empty when it cannot be told or lies in an unsupported location.
std::u16string finalPathOfHandle(platform::FileHandle handle);
std::u16string finalPath(const std::u16string& path);
// Empty for a root or an invalid path.
std::u16string parentDirectory(const std::u16string& path);
// The raw text after the last "/" or "\".
std::u16string fileName(std::u16string_view path);

// Drive letters compare ignoring ASCII case; distributions by name ignoring ASCII case,
// whatever the host (wsl$ or wsl.localhost).
bool sameRoot(const PathInfo& a, const PathInfo& b);
// Names below the root ignore ASCII case only on a volume that folds case
// (platform::volumeIgnoresCase); elsewhere they compare exactly.
bool samePath(const std::u16string& a, const std::u16string& b);
// Strictly below: a path is never inside itself. Case as in samePath.
bool isInside(const std::u16string& path, const std::u16string& directory);
// The canonical path that `relative` (a checked relative path) names below `directory`, a
// final path, with its links resolved without opening anything and without looking
// outside the directory; empty when it leads out, is missing or cannot be told. Open
// this, not the joined path, when the directory must contain what is opened.
std::u16string resolveInside(const std::u16string& directory, const std::u16string& relative);

bool isValidComponent(std::u16string_view name, bool testReserved);
// Hands every component between "\" separators to `accept`, skipping empty ones and ".";
// false as soon as `accept` refuses one.
template <class Accept>
bool eachComponent(std::u16string_view path, Accept&& accept) {
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(u'\\', start), path.size());
        const std::u16string_view component = path.substr(start, end - start);
        start = end + 1;
        if (component.empty() || component == u".") continue;
        if (!accept(component)) return false;
    }
    return true;
}
bool isReservedDeviceName(std::u16string_view name);

std::u16string toLowerCase(std::u16string text);

}  // namespace quorva
