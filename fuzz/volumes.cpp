// The drive map: volumes.json, then a Windows path through it (after the first NUL byte) and
// the POSIX path it gives back.
#include "platform/posix/drive_map.h"
#include "fuzz_input.h"

using namespace quorva;
using platform::posix::DriveMap;

namespace {

std::string_view withoutTrailingSlash(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [volumes, rest] = fuzz::splitAtNul(fuzz::bytesOf(data, size));
    const DriveMap map = DriveMap::fromJson(volumes);
    const std::u16string windowsPath = fuzz::wideOf(rest);
    if (const auto posix = map.toPosix(windowsPath); posix && posix->starts_with('/')) {
        map.volumeOf(*posix);
        // Back and forth through the most specific volume names the same folder.
        if (const auto back = map.toWindows(*posix)) {
            const auto again = map.toPosix(*back);
            fuzz::require(again && withoutTrailingSlash(*again) == withoutTrailingSlash(*posix));
        }
    }
    map.toWindows(rest);
    return 0;
}
