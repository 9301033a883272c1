/*
 * Loads a document's resources once and then answers from memory. reset opens a window under a new
 * id, the first prepare in time loads the keys, and find serves what was loaded; calls with
 * another id get nothing. `sealed` bars further loading, while `expired` marks a snapshot sealed
 * before it was prepared.
 */
#include "document/snapshot.h"

#include <chrono>
#include <algorithm>
#include <limits>
#include <unordered_set>

namespace quorva::snapshot {

// The clock's starting point is arbitrary, so only differences between values mean anything.
std::uint64_t monotonicMilliseconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) /
           1'000'000;
}

// An empty clock is replaced here, since calling an empty std::function throws.
Snapshot::Snapshot(std::uint64_t maxResources, std::uint64_t maxTotalBytes, std::uint64_t maxResourceBytes,
                   Clock clock)
    : maxResources(maxResources),
      maxTotalBytes(maxTotalBytes),
      maxResourceBytes(maxResourceBytes),
      clock(clock ? std::move(clock) : Clock(monotonicMilliseconds)) {}

void Snapshot::reset(const std::string& newId, std::uint64_t windowMs) {
    id = newId;
    sealed = ready = expired = expiryCounted = timeUp = false;
    const std::uint64_t now = clock();
    // Saturates instead of wrapping: 5 below the maximum, a window of 10 would otherwise give a
    // deadline of 4.
    deadline = now > std::numeric_limits<std::uint64_t>::max() - windowMs ? std::numeric_limits<std::uint64_t>::max()
                                                                           : now + windowMs;
    usedBytes = 0;
    unavailable = 0;
    entries.clear();
}

void Snapshot::seal() {
    if (id.empty()) return;
    timeUp = ready = true;
    // After a prepare `sealed` is already set, so the snapshot does not expire and its entries
    // stay available.
    if (!sealed) sealed = expired = true;
}

std::uint64_t Snapshot::prepare(const std::string& requestId, const std::vector<std::u16string>& keys,
                                const Loader& loader, std::uint64_t rejected) {
    if (requestId.empty() || requestId != id) return rejected + keys.size();
    if (!sealed && clock() >= deadline) {
        timeUp = ready = true;
        sealed = expired = true;
    }
    // The first late call fixes the count and later ones repeat it: keys a, a, b with 1 rejected
    // give 3.
    if (expired && !expiryCounted) {
        const std::unordered_set<std::u16string> distinct(keys.begin(), keys.end());
        unavailable = rejected + distinct.size();
        expiryCounted = true;
    }
    if (sealed) return unavailable;

    // Set before loading, so a prepare made from within the loader returns at once instead of
    // loading again.
    sealed = ready = true;
    unavailable = rejected;
    std::uint64_t attempts = 0;
    std::unordered_set<std::u16string> seen;
    for (const std::u16string& key : keys) {
        if (!seen.insert(key).second) continue;
        // Tested for each key: once the time or a limit runs out, the remaining keys are counted
        // but not tried. It also keeps the subtraction below from wrapping.
        if (key.empty() || attempts >= maxResources || usedBytes >= maxTotalBytes || timeUp || clock() >= deadline) {
            ++unavailable;
            continue;
        }
        const std::uint64_t budget = std::min(maxTotalBytes - usedBytes, maxResourceBytes);
        std::optional<Resource> result;
        if (budget > 0 && loader) result = loader(key, budget);
        // The loader's result is measured again, so usedBytes cannot pass maxTotalBytes. Empty
        // bytes are accepted, an empty content type is not.
        if (result && !result->contentType.empty() && result->bytes.size() <= budget) {
            usedBytes += result->bytes.size();
        } else {
            result.reset();
            ++unavailable;
        }
        entries.insert_or_assign(key, std::move(result));
        // Failed loads count towards maxResources too.
        ++attempts;
    }
    ready = true;
    return unavailable;
}

// The pointer refers into `entries` and dangles after reset.
const Resource* Snapshot::find(const std::string& requestId, const std::u16string& key) const {
    if (!ready || requestId.empty() || requestId != id) return nullptr;
    const auto it = entries.find(key);
    return it != entries.end() && it->second ? &*it->second : nullptr;
}

}  // namespace quorva::snapshot
