// The Windows namespace over POSIX, as Wine does with drive letters: Z: is / unless
// volumes.json beside the executable says otherwise, and WSL distributions are folders.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorva::platform::posix {

struct Volume {
    char16_t driveLetter = 0;         // 'A'..'Z' for a drive, 0 for a WSL distribution
    std::u16string distribution;      // the WSL distribution name as configured
    std::string root;                 // absolute POSIX folder, no trailing slash ("" is /)
    bool finalPaths = true;           // false: final paths inside cannot be told
    bool caseInsensitive = false;     // names differing only in ASCII case are one file
};

class DriveMap {
public:
    // volumes.json text: {"drives": {"C": "/srv/c", "F": {"root": "/mnt/usb",
    // "caseInsensitive": true}}, "wsl": {"Ubuntu": "/var/wsl/u", "Legacy": {"root":
    // "/var/wsl/l", "finalPaths": false}}}. A volume compares names exactly unless it says
    // "caseInsensitive": true. Z: stays / unless the text maps it. Drive letters and distribution names ignore ASCII case. Entries that do not
    // parse (relative roots, roots with "..", names Windows cannot carry) are skipped; text
    // that does not parse gives the default map (Z: only).
    static DriveMap fromJson(std::string_view text);
    static DriveMap defaults();

    // A Windows-form path (drive, \\wsl$ or \\wsl.localhost share, the \\?\ and
    // \\?\UNC\ forms, either separator) to POSIX. "." and ".." are resolved by text and never climb
    // above the volume's root, as Windows does. Relative paths stay relative. Nothing when
    // the drive or distribution is not mapped or the path cannot be expressed (drive-
    // relative and rooted forms, other shares, ':' or NUL in a name, unpaired surrogates).
    std::optional<std::string> toPosix(std::u16string_view windowsPath) const;

    // An absolute POSIX path to Windows form through the most specific volume that holds
    // it: C:\x or \\wsl.localhost\Distro\x; a root ends in "\". Nothing when no volume
    // holds it, the path has a ".." or a name Windows cannot carry (invalid UTF-8, '\',
    // ':' ...).
    std::optional<std::u16string> toWindows(std::string_view posixPath) const;

    // The volume with the longest root that holds an absolute POSIX path at a component
    // boundary (/srv/c holds /srv/c/x, not /srv/cx). The path is taken as canonical.
    const Volume* volumeOf(std::string_view posixPath) const;
    // The volume a Windows-form path names by its drive letter or distribution.
    const Volume* volumeNamed(std::u16string_view windowsPath) const;

    const std::vector<Volume>& volumes() const { return volumes_; }

private:
    // The volume named at the start of an absolute Windows-form path with "\" separators,
    // and the rest after its root.
    const Volume* locate(std::u16string_view path, std::u16string_view& rest) const;

    std::vector<Volume> volumes_;
};

// The map of this process: volumes.json beside the executable, read on first use.
const DriveMap& driveMap();
// Replaces the process's map (tests build their own volumes); not while other threads
// use it.
void setDriveMap(DriveMap map);

}  // namespace quorva::platform::posix
