#include "document/paths.h"

#include <algorithm>

#include "document/handle_closer.h"
#include "platform/encoding/ascii_case.h"
#include "platform/text.h"

namespace quorva {
namespace {

// Buffers the system fills hold at most this many units, terminator included.
constexpr std::size_t MAX_SYSTEM_BUFFER = 32768;

constexpr std::u16string_view DRIVE_PREFIX = u"\\\\?\\";
constexpr std::u16string_view UNC_PREFIX = u"\\\\?\\UNC\\";

// The system's answer as the host takes it: anything that would not fit its buffer is a
// failure.
bool fitsSystemBuffer(const std::u16string& text) {
    // Up to 32767 units fit beside the terminator, the same limit as MAX_PATH_UNITS. An empty
    // answer also counts as failure.
    return !text.empty() && text.size() < MAX_SYSTEM_BUFFER;
}

// Splits `components` at "\" into `info.relative`, dropping empty and "." components.
bool appendComponents(std::u16string_view components, bool testReserved, PathInfo& info) {
    info.relative.reserve(components.size());
    return eachComponent(components, [&](std::u16string_view component) {
        // ".." is refused here, not collapsed: C:\a\..\b is invalid as a whole.
        if (!isValidComponent(component, testReserved)) return false;
        if (!info.relative.empty()) info.relative += u'\\';
        info.relative += component;
        return true;
    });
}

// `rest` follows the "\\" of a share path: host\distribution\components.
bool classifyShare(std::u16string_view rest, PathInfo& info) {
    const std::size_t hostEnd = rest.find(u'\\');
    // A host alone, such as \\wsl$, is refused; \\wsl$\Ubuntu passes and gets an empty relative
    // part.
    if (hostEnd == rest.npos) return false;
    const std::u16string_view host = rest.substr(0, hostEnd);
    std::u16string_view lowerHost;
    if (equalsIgnoringAsciiCase(host, u"wsl$")) {
        lowerHost = u"wsl$";
    } else if (equalsIgnoringAsciiCase(host, u"wsl.localhost")) {
        lowerHost = u"wsl.localhost";
    } else {
        return false;
    }
    rest.remove_prefix(hostEnd + 1);
    // Without a further "\" find gives npos, which min turns into the end of the text.
    const std::size_t nameEnd = std::min(rest.find(u'\\'), rest.size());
    const std::u16string_view distribution = rest.substr(0, nameEnd);
    // isValidComponent refuses an empty name, so it must run before front().
    if (!isValidComponent(distribution, false) || distribution.front() == u' ') return false;
    info.kind = PathKind::Wsl;
    info.distribution = distribution;
    ((info.root = u"\\\\") += lowerHost) += u'\\';
    (info.root += distribution) += u'\\';
    // The clamp keeps substr in range: for "Ubuntu" nameEnd is 6, and 7 would lie past the end and
    // throw. Device names are not reserved inside a distribution, hence false.
    return appendComponents(rest.substr(std::min(nameEnd + 1, rest.size())), false, info);
}

// Rewrites `path` in place and may leave `info` half filled when it returns false; classifyPath
// discards it then.
bool classifyInto(std::u16string& path, PathInfo& info) {
    if (path.empty() || path.size() > MAX_PATH_UNITS) return false;
    for (char16_t& unit : path) {
        if (unit == u'\0') return false;
        if (unit == u'/') unit = u'\\';
    }
    std::u16string_view view(path);
    // Must come before the drive test, because DRIVE_PREFIX is also the start of UNC_PREFIX and
    // the drive test would refuse the share.
    if (startsWithIgnoringAsciiCase(view, UNC_PREFIX)) return classifyShare(view.substr(UNC_PREFIX.size()), info);
    if (startsWithIgnoringAsciiCase(view, DRIVE_PREFIX)) {
        if (view.size() < 7 || view[5] != u':' || view[6] != u'\\') return false;
        view.remove_prefix(DRIVE_PREFIX.size());
    }
    if (view.size() >= 3 && view[1] == u':' && view[2] == u'\\') {
        if (!isAsciiLetter(view[0])) return false;
        info.kind = PathKind::LocalDrive;
        info.root = view.substr(0, 3);
        return appendComponents(view.substr(3), true, info);
    }
    // Drive-relative "C:a", rooted "\a" and plain relative text are refused here.
    if (!view.starts_with(u"\\\\")) return false;
    return classifyShare(view.substr(2), info);
}

// The relative parts of two paths on one root, compared as that root's file system does:
// folding case where the volume is known to fold it, exactly everywhere else, so that a
// second folder differing only in case is never taken for the first.
bool sameRelative(const PathInfo& root, std::u16string_view a, std::u16string_view b) {
    return platform::volumeIgnoresCase(root.root) ? equalsIgnoringAsciiCase(a, b) : a == b;
}

}  // namespace

// Takes a copy because separators are rewritten in it. For example, c:/a//b/. gives root c:\,
// relative a\b and full c:\a\b.
PathInfo classifyPath(std::u16string path) {
    PathInfo info;
    if (!classifyInto(path, info)) return PathInfo{};
    // The root ends in "\" and the relative part never starts with one, so joining needs no
    // separator.
    info.full = info.root + info.relative;
    return info;
}

std::u16string toExtendedPath(const std::u16string& path) {
    PathInfo info = classifyPath(path);
    if (info.kind == PathKind::Invalid) return {};
    // 247 units are returned as they are; 248 get the prefix.
    if (info.full.size() < EXTENDED_PATH_THRESHOLD) return std::move(info.full);
    if (info.kind == PathKind::LocalDrive) return std::u16string(DRIVE_PREFIX) + info.full;
    // Leaves out the two leading backslashes, which the prefix replaces: \\wsl$\Ubuntu\a becomes
    // \\?\UNC\wsl$\Ubuntu\a.
    return std::u16string(UNC_PREFIX).append(info.full, 2);
}

std::u16string fullPath(const std::u16string& path) {
    PathInfo info = classifyPath(path);
    if (info.kind != PathKind::Invalid) return std::move(info.full);
    if (path.empty() || path.front() == u'/' || path.front() == u'\\' || path.find(u':') != path.npos)
        return {};
    // A trial on a made-up drive checks the components first, so "..\a" or "nul" is refused before
    // the system completes the path.
    if (classifyPath(u"C:\\" + path).kind == PathKind::Invalid) return {};
    const std::u16string absolute = platform::fullPathName(path);
    if (!fitsSystemBuffer(absolute)) return {};
    // The current directory may itself lie in an unsupported location; the result is then empty.
    return classifyPath(absolute).full;
}

std::u16string finalPathOfHandle(platform::FileHandle handle) {
    const std::u16string text = platform::finalPathNameByHandle(handle);
    if (!fitsSystemBuffer(text)) return {};
    return classifyPath(text).full;
}

std::u16string finalPath(const std::u16string& path) {
    if (classifyPath(path).kind == PathKind::Invalid) return {};
    // Asks for attributes only and shares reading, writing and deleting, so that a file others
    // have in use can still be opened.
    const HandleCloser file(platform::createFile(toExtendedPath(path), platform::FileAccess::ReadAttributes,
                                                 platform::FileShare::ReadWriteDelete,
                                                 platform::FileDisposition::OpenExisting));
    if (file.get() == platform::INVALID_FILE_HANDLE) return {};
    return finalPathOfHandle(file.get());
}

std::u16string parentDirectory(const std::u16string& path) {
    PathInfo info = classifyPath(path);
    if (info.kind == PathKind::Invalid || info.relative.empty()) return {};
    const std::size_t slash = info.relative.rfind(u'\\');
    if (slash == std::u16string::npos) return std::move(info.root);
    return info.root.append(info.relative, 0, slash);
}

// Works on the raw text without classifying it: "a/b" gives "b", "a/" gives an empty string, and
// text without a separator comes back whole.
std::u16string fileName(std::u16string_view path) {
    const std::size_t separator = path.find_last_of(u"/\\");
    return std::u16string(separator == path.npos ? path : path.substr(separator + 1));
}

bool sameRoot(const PathInfo& a, const PathInfo& b) {
    // Two invalid paths are never the same, even if their texts match.
    if (a.kind == PathKind::Invalid || a.kind != b.kind) return false;
    if (a.kind == PathKind::Wsl) return equalsIgnoringAsciiCase(a.distribution, b.distribution);
    return equalsIgnoringAsciiCase(a.root, b.root);
}

bool samePath(const std::u16string& a, const std::u16string& b) {
    const PathInfo first = classifyPath(a);
    const PathInfo second = classifyPath(b);
    return sameRoot(first, second) && sameRelative(first, first.relative, second.relative);
}

bool isInside(const std::u16string& path, const std::u16string& directory) {
    const PathInfo inner = classifyPath(path);
    const PathInfo outer = classifyPath(directory);
    // A root has no relative part and so lies inside nothing.
    if (!sameRoot(inner, outer) || inner.relative.empty()) return false;
    const std::size_t d = outer.relative.size();
    if (d == 0) return true;
    // The separator must follow the directory's name directly: C:\ab is not inside C:\a, since
    // index 1 holds "b". The length test comes first to keep that index in range and to exclude
    // the directory itself.
    return d < inner.relative.size() && inner.relative[d] == u'\\' &&
           sameRelative(inner, std::u16string_view(inner.relative).substr(0, d), outer.relative);
}

std::u16string resolveInside(const std::u16string& directory, const std::u16string& relative) {
    if (classifyPath(directory).kind == PathKind::Invalid || relative.empty()) return {};
    const std::u16string resolved = platform::resolveBelow(directory, relative);
    if (!fitsSystemBuffer(resolved)) return {};
    std::u16string full = classifyPath(resolved).full;
    // Checks the resolved path against the directory once more. If classification failed, `full`
    // is empty and isInside refuses it.
    return isInside(full, directory) ? full : std::u16string();
}

bool isValidComponent(std::u16string_view name, bool testReserved) {
    if (name.empty() || name == u"." || name == u"..") return false;
    // Windows drops trailing spaces and periods, so "a." would be a second spelling of "a".
    if (name.back() == u' ' || name.back() == u'.') return false;
    for (const char16_t unit : name) {
        if (unit < 0x20) return false;
        switch (unit) {
            // A colon would name an alternate data stream of a file on NTFS.
            case u'<': case u'>': case u':': case u'"': case u'|':
            case u'?': case u'*': case u'\\': case u'/':
                return false;
            default:
                break;
        }
    }
    return !testReserved || !isReservedDeviceName(name);
}

// Windows reserves these names with an extension too, so only the part before the first "."
// counts, less trailing spaces: "nul.tar.gz" and "con .txt" are both reserved.
bool isReservedDeviceName(std::u16string_view name) {
    std::u16string_view stem = name.substr(0, name.find(u'.'));
    while (!stem.empty() && stem.back() == u' ') stem.remove_suffix(1);
    for (const std::u16string_view device : {u"con", u"prn", u"aux", u"nul", u"conin$", u"conout$"}) {
        if (equalsIgnoringAsciiCase(stem, device)) return true;
    }
    if (stem.size() != 4) return false;
    if (!equalsIgnoringAsciiCase(stem.substr(0, 3), u"com") && !equalsIgnoringAsciiCase(stem.substr(0, 3), u"lpt"))
        return false;
    const char16_t digit = stem[3];
    // COM1 to COM9 and LPT1 to LPT9 are reserved, as are the superscript digits 1, 2 and 3. "com0"
    // passes here, and "com10" has already failed the length test.
    return (digit >= u'1' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2' || digit == u'\u00B3';
}

std::u16string toLowerCase(std::u16string text) {
    if (!text.empty()) platform::lowerCaseInPlace(text);
    return text;
}

}  // namespace quorva
