#include "platform/files.h"

#include <algorithm>
#include <optional>
#include <deque>
#include <string>
#include <string_view>

#include <windows.h>
#include <winioctl.h>

#include "platform/com.h"
#include "platform/encoding/ascii_case.h"
#include "platform/win32/reparse_data.h"
#include "platform/win32/wide.h"

namespace quorva::platform {
namespace {

// The system's own limit on reparse points met in one lookup.
constexpr int MAX_LINKS = 63;
constexpr std::u16string_view DRIVE_PREFIX = u"\\\\?\\";
constexpr std::u16string_view UNC_PREFIX = u"\\\\?\\UNC\\";
constexpr std::u16string_view NT_PREFIX = u"\\??\\";

// C:\x or \\host\share\x without the extended prefix; nothing for other forms.
std::u16string plainForm(std::u16string_view path) {
    if (startsWithIgnoringAsciiCase(path, UNC_PREFIX)) return u"\\\\" + std::u16string(path.substr(UNC_PREFIX.size()));
    if (startsWithIgnoringAsciiCase(path, DRIVE_PREFIX)) path.remove_prefix(DRIVE_PREFIX.size());
    const bool drive = path.size() >= 3 && isAsciiLetter(path[0]) && path[1] == u':' && path[2] == u'\\';
    if (!drive && !path.starts_with(u"\\\\")) return {};
    std::u16string plain(path);
    while (plain.size() > 3 && plain.back() == u'\\') plain.pop_back();
    return plain;
}

// Opened in the extended form, so that the system takes every name as it is.
std::u16string extendedForm(const std::u16string& plain) {
    if (plain.starts_with(u"\\\\")) return std::u16string(UNC_PREFIX) + plain.substr(2);
    return std::u16string(DRIVE_PREFIX) + plain;
}

// C: or \\host\share: what a rooted target ("\x") is relative to.
std::u16string volumeOf(const std::u16string& plain) {
    if (plain[1] == u':') return plain.substr(0, 2);
    const std::size_t host = plain.find(u'\\', 2);
    return plain.substr(0, host == std::u16string::npos ? plain.size() : plain.find(u'\\', host + 1));
}

bool isBelow(std::u16string_view path, std::u16string_view folder, bool ignoreCase) {
    if (folder.size() == 3 && folder[1] == u':') folder.remove_suffix(1);
    if (path.size() <= folder.size() || path[folder.size()] != u'\\') return false;
    const std::u16string_view head = path.substr(0, folder.size());
    return ignoreCase ? equalsIgnoringAsciiCase(head, folder) : head == folder;
}

void walkNext(std::deque<std::u16string>& pending, std::u16string_view path) {
    std::deque<std::u16string> names;
    while (!path.empty()) {
        const std::size_t separator = std::min(path.find_first_of(u"\\/"), path.size());
        if (separator > 0) names.emplace_back(path.substr(0, separator));
        path.remove_prefix(std::min(separator + 1, path.size()));
    }
    pending.insert(pending.begin(), names.begin(), names.end());
}

// Read from the reparse point itself: the handle opens it, never what it leads to.
std::optional<win32::ReparsePoint> readReparsePoint(const std::u16string& plain) {
    const HANDLE link = CreateFileW(wide(extendedForm(plain)), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (link == INVALID_HANDLE_VALUE) return std::nullopt;
    alignas(ULONG) unsigned char buffer[MAXIMUM_REPARSE_DATA_BUFFER_SIZE];
    DWORD size = 0;
    const bool read =
        DeviceIoControl(link, FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer, sizeof buffer, &size, nullptr);
    CloseHandle(link);
    if (!read) return std::nullopt;
    return win32::parseReparseData(buffer, size);
}

// A target written as the system keeps it (\??\C:\x, \??\UNC\host\share\x) in plain form.
std::u16string absoluteTarget(const std::u16string& text) {
    if (!startsWithIgnoringAsciiCase(text, NT_PREFIX)) return {};
    const std::u16string_view rest = std::u16string_view(text).substr(NT_PREFIX.size());
    if (startsWithIgnoringAsciiCase(rest, u"UNC\\")) return plainForm(u"\\\\" + std::u16string(rest.substr(4)));
    return plainForm(rest);
}

}  // namespace

std::u16string resolveBelow(const std::u16string& folder, const std::u16string& relative) {
    if (!win32::passesWhole(folder) || !win32::passesWhole(relative)) return {};
    const std::u16string root = plainForm(folder);
    if (root.empty()) return {};
    const bool ignoreCase = volumeIgnoresCase(root);

    std::deque<std::u16string> pending;
    walkNext(pending, relative);
    // Holds no link at any time, so its textual parent is its real parent.
    std::u16string resolved = root;
    int links = 0;
    while (!pending.empty()) {
        const std::u16string name = std::move(pending.front());
        pending.pop_front();
        if (name == u".") continue;
        if (name == u"..") {
            if (resolved.size() <= root.size()) return {};
            resolved.resize(std::max(resolved.rfind(u'\\'), root.size()));
            continue;
        }
        const std::u16string next = resolved + (resolved.back() == u'\\' ? u"" : u"\\") + name;
        // The attributes of a link are its own: nothing is looked up through it.
        const DWORD attributes = GetFileAttributesW(wide(extendedForm(next)));
        if (attributes == INVALID_FILE_ATTRIBUTES) return {};
        win32::ReparsePoint point;
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            const auto read = readReparsePoint(next);
            if (!read) return {};
            point = *read;
        }
        // A reparse point that names no other object (a cloud placeholder, say) is the file
        // itself; of those that do, symbolic links and junctions are followed by their text.
        if (IsReparseTagNameSurrogate(point.tag)) {
            if (point.target.empty() || ++links > MAX_LINKS) return {};
            if (point.relative && !point.target.starts_with(u'\\')) {
                walkNext(pending, point.target);
                continue;
            }
            // Only a target that names the folder itself or lies below it is walked on; one
            // rooted on the link's own volume ("\x") is absolute as well.
            const std::u16string absolute =
                point.relative ? volumeOf(root) + point.target : absoluteTarget(point.target);
            const bool same = ignoreCase ? equalsIgnoringAsciiCase(absolute, root) : absolute == root;
            if (!same && !isBelow(absolute, root, ignoreCase)) return {};
            resolved = root;
            walkNext(pending, std::u16string_view(absolute).substr(std::min(root.size(), absolute.size())));
            continue;
        }
        if (!pending.empty() && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
        resolved = next;
    }
    if (resolved.size() <= root.size()) return {};
    return resolved;
}

}  // namespace quorva::platform
