#include "platform/win32/reparse_data.h"

#include <cstring>

#include <windows.h>

namespace quorva::platform::win32 {
namespace {

// Tag, data length and a reserved field; then, for links and junctions, the offset and
// length of the substitute and print names, a symbolic link's flags, and the names.
constexpr std::size_t HEADER = 8;
constexpr std::size_t NAME_FIELDS = 8;

template <class T>
T readAt(const unsigned char* data, std::size_t offset) {
    T value{};
    std::memcpy(&value, data + offset, sizeof value);
    return value;
}

}  // namespace

std::optional<ReparsePoint> parseReparseData(const unsigned char* data, std::size_t size) {
    if (size < sizeof(std::uint32_t)) return std::nullopt;
    ReparsePoint point;
    point.tag = readAt<std::uint32_t>(data, 0);
    if (point.tag != IO_REPARSE_TAG_SYMLINK && point.tag != IO_REPARSE_TAG_MOUNT_POINT) return point;
    std::size_t names = HEADER + NAME_FIELDS;
    if (point.tag == IO_REPARSE_TAG_SYMLINK) {
        if (size < names + sizeof(std::uint32_t)) return std::nullopt;
        point.relative = readAt<std::uint32_t>(data, names) & SYMLINK_FLAG_RELATIVE;
        names += sizeof(std::uint32_t);
    }
    if (size < names) return std::nullopt;
    const auto offset = readAt<std::uint16_t>(data, HEADER);
    const auto length = readAt<std::uint16_t>(data, HEADER + 2);
    if (length == 0 || length % 2 || names + offset + length > size) return std::nullopt;
    point.target.resize(length / 2);
    std::memcpy(point.target.data(), data + names + offset, length);
    return point;
}

}  // namespace quorva::platform::win32
