// The fuzzer's bytes as the inputs the host takes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "platform/encoding/text_encoding.h"

namespace quorva::fuzz {

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Little-endian pairs as UTF-16 units, so NUL, lone surrogates and every other unit occur.
inline std::u16string unitsOf(std::string_view bytes) {
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return units;
}

// Wide text from either encoding the host meets: the first byte, when odd, makes the rest
// UTF-16 units; when even, UTF-8 read leniently, which is easier for the fuzzer to build
// from words of its dictionary.
inline std::u16string wideOf(std::string_view bytes) {
    if (bytes.empty()) return {};
    const std::string_view rest = bytes.substr(1);
    return bytes[0] & 1 ? unitsOf(rest) : toWide(std::string(rest), CP_UTF8, 0);
}

// The text before the first NUL byte and the text after it (empty without one).
inline std::pair<std::string_view, std::string_view> splitAtNul(std::string_view bytes) {
    const std::size_t nul = bytes.find('\0');
    if (nul == bytes.npos) return {bytes, {}};
    return {bytes.substr(0, nul), bytes.substr(nul + 1)};
}

// A broken promise of the code under test: the fuzzer reports the input that led here.
inline void require(bool promise) {
    if (!promise) std::abort();
}

}  // namespace quorva::fuzz
