/*
 * Translates paths between Windows form and POSIX form through a list of volumes, each pairing a
 * drive letter or a distribution name with a root folder. The list starts from the default map and
 * is extended from JSON, where a bad entry is dropped without spoiling the others. Towards POSIX,
 * locate picks the volume from the path's prefix and the remaining components are appended to its
 * root; towards Windows, volumeOf picks the longest root that holds the path. One process-wide map
 * is loaded once, or replaced by setDriveMap, and is then read without a lock.
 */
#include "platform/posix/drive_map.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/encoding/ascii_case.h"
#include "platform/posix/links.h"
#include "platform/posix/unicode.h"

namespace quorva::platform::posix {
namespace {

// CreateFileW's own ceiling on a path, extended forms included.
constexpr std::size_t MAX_WINDOWS_PATH = 32767;
constexpr std::size_t MAX_VOLUMES_FILE = 1 << 20;

// A name Windows can carry in one path component.
bool isWindowsName(std::u16string_view name) {
    if (name.empty()) return false;
    return std::none_of(name.begin(), name.end(), [](char16_t c) {
        return c < 0x20 || std::u16string_view(u"<>:\"|?*\\/").find(c) != std::u16string_view::npos;
    });
}

// The rules a share name obeys on Windows: no trailing dot or space, no leading space.
bool isDistributionName(std::u16string_view name) {
    return isWindowsName(name) && name.front() != u' ' && name.back() != u' ' && name.back() != u'.';
}

// Calls `take` with each component between separators, empty ones included; stops when it
// answers false.
template <typename Char, typename Take>
bool forEachComponent(std::basic_string_view<Char> text, Char separator, Take take) {
    // "a//b" yields "a", "" and "b", and an empty text yields one empty component, so callers have
    // to deal with empty ones themselves.
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (!take(text.substr(start, end == text.npos ? text.npos : end - start))) return false;
        if (end == text.npos) return true;
        start = end + 1;
    }
}

// An absolute POSIX path without empty, "." or ".." components and without a trailing
// slash ("" for /). Nothing for relative paths, NULs or "..", which only the file system
// could resolve.
std::optional<std::string> canonicalPosixPath(std::string_view path) {
    if (path.empty() || path.front() != '/' || path.find('\0') != path.npos) return std::nullopt;
    std::string result;
    // Each kept component brings its own leading slash, so "/srv/./c//" becomes "/srv/c" and "/"
    // becomes "". Roots in this form can be joined with "/" plus a name without doubling the
    // slash.
    const bool ok = forEachComponent(path, '/', [&](std::string_view component) {
        if (component == "..") return false;
        if (!component.empty() && component != ".") (result += '/') += component;
        return true;
    });
    if (!ok) return std::nullopt;
    return result;
}

std::optional<std::string> rootOf(const nlohmann::json& value) {
    if (!value.is_string()) return std::nullopt;
    return canonicalPosixPath(value.get_ref<const std::string&>());
}

// A volume given as its root alone, or as {"root": ..., "finalPaths": ..., "caseInsensitive":
// ...}. Nothing when the root is missing or a flag is not a boolean.
std::optional<Volume> parseVolume(const nlohmann::json& value) {
    if (!value.is_object()) {
        const auto root = rootOf(value);
        if (!root) return std::nullopt;
        return Volume{0, {}, *root, true, false};
    }
    const auto rootMember = value.find("root");
    if (rootMember == value.end()) return std::nullopt;
    const auto root = rootOf(*rootMember);
    if (!root) return std::nullopt;
    Volume volume{0, {}, *root, true, false};
    // A missing flag keeps its default, but one of the wrong type rejects the whole volume rather
    // than being ignored.
    for (const auto& [name, flag] : {std::pair{"finalPaths", &volume.finalPaths},
                                     std::pair{"caseInsensitive", &volume.caseInsensitive}}) {
        const auto member = value.find(name);
        if (member == value.end()) continue;
        if (!member->is_boolean()) return std::nullopt;
        *flag = member->get<bool>();
    }
    return volume;
}

void addDrive(std::vector<Volume>& volumes, const std::string& key, const nlohmann::json& value) {
    auto volume = parseVolume(value);
    if (key.size() != 1 || !isAsciiLetter(static_cast<unsigned char>(key[0])) || !volume) return;
    // Every drive reports final paths; only distributions may not.
    volume->finalPaths = true;
    volume->driveLetter = asciiUpper(static_cast<unsigned char>(key[0]));
    // A letter that is already mapped is replaced, not added twice. This is how a configured "Z"
    // takes over from the default one, and it keeps each drive letter unique in the list.
    auto existing = std::find_if(volumes.begin(), volumes.end(),
                                 [&](const Volume& v) { return v.driveLetter == volume->driveLetter; });
    if (existing != volumes.end()) {
        *existing = std::move(*volume);
    } else {
        volumes.push_back(std::move(*volume));
    }
}

void addDistribution(std::vector<Volume>& volumes, const std::string& key, const nlohmann::json& value) {
    const auto name = toUtf16(key);
    if (!name || !isDistributionName(*name)) return;
    // Unlike drives, the first distribution with a given name wins and later spellings of it are
    // dropped. An entry whose volume does not parse is not added, so it does not reserve its name.
    const bool taken = std::any_of(volumes.begin(), volumes.end(), [&](const Volume& v) {
        return v.driveLetter == 0 && equalsIgnoringAsciiCase(v.distribution, *name);
    });
    if (taken) return;
    auto volume = parseVolume(value);
    if (!volume) return;
    volume->distribution = *name;
    volumes.push_back(std::move(*volume));
}

DriveMap loadBesideExecutable() {
    const auto executable = readSymbolicLink("/proc/self/exe");
    if (!executable) return DriveMap::defaults();
    // The +1 keeps the slash, so the file name can be appended directly to the folder.
    std::ifstream in(executable->substr(0, executable->rfind('/') + 1) + "volumes.json", std::ios::binary);
    if (!in) return DriveMap::defaults();
    // Reads at most MAX_VOLUMES_FILE bytes and then trims the buffer to what arrived. JSON cut off
    // in the middle does not parse, so fromJson answers with the default map.
    std::string text(MAX_VOLUMES_FILE, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return DriveMap::fromJson(text);
}

struct ProcessMap {
    std::once_flag loaded;
    DriveMap map;
};

ProcessMap& processMap() {
    static ProcessMap instance;
    return instance;
}

}  // namespace

DriveMap DriveMap::defaults() {
    DriveMap map;
    map.volumes_.push_back(Volume{u'Z', {}, "", true, false});
    return map;
}

DriveMap DriveMap::fromJson(std::string_view text) {
    DriveMap map = defaults();
    // The last argument turns exceptions off: bad text comes back as a discarded value, which is
    // tested next.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return map;
    const auto drives = json.find("drives");
    if (drives != json.end() && drives->is_object()) {
        for (const auto& [key, value] : drives->items()) addDrive(map.volumes_, key, value);
    }
    const auto wsl = json.find("wsl");
    if (wsl != json.end() && wsl->is_object()) {
        for (const auto& [key, value] : wsl->items()) addDistribution(map.volumes_, key, value);
    }
    return map;
}

// The path must already use backslashes. On success, rest is a view into the caller's path and
// must not outlive it; when the result is null, rest carries no meaning.
const Volume* DriveMap::locate(std::u16string_view view, std::u16string_view& rest) const {
    const Volume* volume = nullptr;
    const auto findDrive = [&](std::u16string_view text) {
        // The backslash after the colon is required, so "C:" and "C:x", which depend on a current
        // directory per drive, match no volume.
        if (text.size() < 3 || text[1] != u':' || text[2] != u'\\' || !isAsciiLetter(text[0])) return;
        const char16_t letter = asciiUpper(text[0]);
        for (const Volume& v : volumes_)
            if (v.driveLetter == letter) volume = &v;
        rest = text.substr(3);
    };
    const auto findShare = [&](std::u16string_view text) {
        const std::size_t hostEnd = text.find(u'\\');
        if (hostEnd == text.npos) return;
        const auto host = text.substr(0, hostEnd);
        if (!equalsIgnoringAsciiCase(host, u"wsl$") && !equalsIgnoringAsciiCase(host, u"wsl.localhost")) return;
        text.remove_prefix(hostEnd + 1);
        // For "wsl$\Ubuntu\home" the host is already cut off, nameEnd is 6 and rest becomes
        // "home". For "wsl$\Ubuntu" nameEnd equals the length, and the second min keeps the substr
        // start within the text, leaving rest empty.
        const std::size_t nameEnd = std::min(text.find(u'\\'), text.size());
        for (const Volume& v : volumes_)
            if (v.driveLetter == 0 && equalsIgnoringAsciiCase(v.distribution, text.substr(0, nameEnd))) volume = &v;
        rest = text.substr(std::min(nameEnd + 1, text.size()));
    };
    // The order goes from the longest prefix to the shortest, because a path with the UNC form
    // also matches each of the shorter prefixes below.
    if (startsWithIgnoringAsciiCase(view, u"\\\\?\\UNC\\")) {
        findShare(view.substr(8));
    } else if (startsWithIgnoringAsciiCase(view, u"\\\\?\\")) {
        findDrive(view.substr(4));
    } else if (view.starts_with(u"\\\\")) {
        findShare(view.substr(2));
    } else {
        findDrive(view);
    }
    return volume;
}

const Volume* DriveMap::volumeNamed(std::u16string_view windowsPath) const {
    std::u16string path(windowsPath);
    std::replace(path.begin(), path.end(), u'/', u'\\');
    std::u16string_view rest;
    // The result points into volumes_, not into the local copy of the path, so it stays valid
    // after this returns, until the map is changed or destroyed.
    return locate(path, rest);
}

std::optional<std::string> DriveMap::toPosix(std::u16string_view windowsPath) const {
    if (windowsPath.empty() || windowsPath.size() > MAX_WINDOWS_PATH ||
        windowsPath.find(u'\0') != windowsPath.npos)
        return std::nullopt;
    std::u16string path(windowsPath);
    std::replace(path.begin(), path.end(), u'/', u'\\');
    std::u16string_view view(path);

    // A colon anywhere sends the path to locate, so "C:x" is refused there instead of passing as a
    // relative name.
    if (!view.starts_with(u"\\") && view.find(u':') == view.npos) {
        // Relative: resolved by the file system against the current directory.
        std::string relative;
        // ".." is kept here, unlike in the absolute case: "a\..\b" becomes "a/../b".
        const bool ok = forEachComponent(view, u'\\', [&](std::u16string_view component) {
            if (component.empty()) return true;
            const auto name = toUtf8(component);
            if (!name || !isWindowsName(component)) return false;
            if (!relative.empty()) relative += '/';
            relative += *name;
            return true;
        });
        if (!ok || relative.empty()) return std::nullopt;
        return relative;
    }
    std::u16string_view rest;
    const Volume* volume = locate(view, rest);
    if (!volume) return std::nullopt;

    // Windows resolves "." and ".." by text and never above the root.
    std::vector<std::string> components;
    // With C: at /srv/c, "C:\a\..\..\b" pushes a, pops it, ignores the second ".." because the
    // list is empty, and pushes b, giving "/srv/c/b".
    const bool ok = forEachComponent(rest, u'\\', [&](std::u16string_view component) {
        if (component.empty() || component == u".") return true;
        if (component == u"..") {
            if (!components.empty()) components.pop_back();
            return true;
        }
        auto name = toUtf8(component);
        if (!isWindowsName(component) || !name) return false;
        components.push_back(std::move(*name));
        return true;
    });
    if (!ok) return std::nullopt;
    // An empty root stands for /, which has to be spelled out when nothing follows it.
    if (components.empty()) return volume->root.empty() ? std::string(1, '/') : volume->root;
    std::string result = volume->root;
    for (const auto& component : components) (result += '/') += component;
    return result;
}

const Volume* DriveMap::volumeOf(std::string_view posixPath) const {
    if (posixPath.empty() || posixPath.front() != '/') return nullptr;
    const Volume* best = nullptr;
    for (const Volume& v : volumes_) {
        // An empty root holds every absolute path, since the character at index 0 is the slash, so
        // it serves as the fallback. The strict comparison below means that of two equal roots the
        // earlier volume wins.
        const bool holds = posixPath.starts_with(v.root) &&
                           (posixPath.size() == v.root.size() || posixPath[v.root.size()] == '/');
        if (holds && (!best || v.root.size() > best->root.size())) best = &v;
    }
    return best;
}

std::optional<std::u16string> DriveMap::toWindows(std::string_view posixPath) const {
    const auto canonical = canonicalPosixPath(posixPath);
    if (!canonical) return std::nullopt;
    // The canonical form of / is empty, which volumeOf would refuse as not absolute.
    const Volume* volume = volumeOf(canonical->empty() ? "/" : *canonical);
    if (!volume) return std::nullopt;
    std::u16string result = volume->driveLetter ? std::u16string{volume->driveLetter, u':', u'\\'}
                                                : u"\\\\wsl.localhost\\" + volume->distribution + u'\\';
    // The prefix already ends in a backslash, so a separator is added only once something follows
    // it: "C:\", then "C:\a", then "C:\a\b". What remains after the root starts with a slash, and
    // the empty component this produces is skipped.
    const std::size_t rootLength = result.size();
    const bool ok = forEachComponent(std::string_view(*canonical).substr(volume->root.size()), '/',
                                     [&](std::string_view component) {
                                         if (component.empty()) return true;
                                         const auto name = toUtf16(component);
                                         // POSIX allows names such as "a:b" that Windows cannot
                                         // carry; a single one makes the whole path
                                         // untranslatable.
                                         if (!name || !isWindowsName(*name)) return false;
                                         if (result.size() > rootLength) result += u'\\';
                                         result += *name;
                                         return true;
                                     });
    if (!ok) return std::nullopt;
    return result;
}

const DriveMap& driveMap() {
    ProcessMap& process = processMap();
    // Concurrent first callers wait here until one of them has finished loading, so none sees a
    // half-built map.
    std::call_once(process.loaded, [&] { process.map = loadBesideExecutable(); });
    return process.map;
}

void setDriveMap(DriveMap map) {
    ProcessMap& process = processMap();
    // Uses up the flag without loading anything, so that a later driveMap call does not overwrite
    // the given map with the file's. Volume pointers taken from the old map must not be used after
    // the assignment.
    std::call_once(process.loaded, [] {});
    process.map = std::move(map);
}

}  // namespace quorva::platform::posix
