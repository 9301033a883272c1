// What the images of one shown local document may cost: as many reads and bytes as the
// snapshot of a WSL document may hold, so that one document naming a large file many
// times cannot make the host read without end.
#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>

namespace quorva {

struct ImageBudget {
    static constexpr std::uint64_t MAX_READS = 256;
    static constexpr std::uint64_t MAX_BYTES = 67'108'864;

    std::uint64_t reads = 0;
    std::uint64_t bytes = 0;

    // The size limit of the next read, at most `fileCap`; nothing once the reads or the
    // bytes are spent.
    std::optional<std::uint64_t> nextLimit(std::uint64_t fileCap) const {
        if (reads >= MAX_READS || bytes >= MAX_BYTES) return std::nullopt;
        return std::min(fileCap, MAX_BYTES - bytes);
    }
    // Every read counts, a failed one with no bytes.
    void charge(std::uint64_t size) {
        ++reads;
        bytes += size;
    }
};

}  // namespace quorva
