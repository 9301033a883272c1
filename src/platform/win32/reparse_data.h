// What FSCTL_GET_REPARSE_POINT hands out for a reparse point, read from its bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace quorva::platform::win32 {

struct ReparsePoint {
    std::uint32_t tag = 0;
    std::u16string target;  // a symbolic link's or junction's substitute name; empty for others
    bool relative = false;  // a symbolic link's target, relative to the link's folder
};

// Nothing when the data is cut short or a name lies outside it.
std::optional<ReparsePoint> parseReparseData(const unsigned char* data, std::size_t size);

}  // namespace quorva::platform::win32
