// The resource snapshot of a WSL document: its images, read once within a time window and
// then answered from memory, so a share that changes or vanishes cannot change what the
// document shows.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorva::snapshot {

// One prepared file.
struct Resource {
    std::u16string contentType;
    std::string bytes;
};

using Clock = std::function<std::uint64_t()>;
// Reads the resource of a key within a byte budget; nothing when it cannot.
using Loader = std::function<std::optional<Resource>(const std::u16string& key, std::uint64_t budget)>;

// Milliseconds of the system's monotonic counter.
std::uint64_t monotonicMilliseconds();

struct Snapshot {
    std::uint64_t maxResources;
    std::uint64_t maxTotalBytes;
    std::uint64_t maxResourceBytes;
    std::string id;  // empty: the record has no snapshot
    bool sealed = false;
    bool ready = false;
    bool expired = false;
    bool expiryCounted = false;
    bool timeUp = false;
    std::uint64_t deadline = 0;
    Clock clock;
    std::uint64_t usedBytes = 0;
    std::uint64_t unavailable = 0;
    // An entry without a value records a failed attempt.
    std::unordered_map<std::u16string, std::optional<Resource>> entries;

    // No clock selects the monotonic one.
    Snapshot(std::uint64_t maxResources = 256, std::uint64_t maxTotalBytes = 67'108'864,
                      std::uint64_t maxResourceBytes = 33'554'432, Clock clock = {});

    // Starts a new snapshot with its own preparation window.
    void reset(const std::string& newId, std::uint64_t windowMs);
    // No further loading; a snapshot sealed before it was prepared is expired.
    void seal();
    // Loads the keys once, within the window and the limits; returns how many of the
    // requested resources will not be served.
    std::uint64_t prepare(const std::string& requestId, const std::vector<std::u16string>& keys,
                          const Loader& loader, std::uint64_t rejected);
    const Resource* find(const std::string& requestId, const std::u16string& key) const;
};

}  // namespace quorva::snapshot
