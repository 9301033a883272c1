/*
 * Keeps the visited documents in one list, with `index` marking the current one and `totalBytes`
 * equal to the sum of the entry weights. Each change to the list adjusts both, and additions and
 * weight changes end in trimHistory, which enforces the limits.
 */
#include "document/navigation_history.h"

namespace quorva {

std::uint64_t entryWeight(const DocumentRecord& record) {
    std::uint64_t weight = record.snapshot.usedBytes;
    if (record.message.is_object()) {
        const auto content = record.message.find("content");
        // Counts the bytes of the stored text; a missing or non-string content adds nothing.
        if (content != record.message.end() && content->is_string()) weight += content->get_ref<const std::string&>().size();
    }
    return weight;
}

HistoryEntry* NavigationHistory::current() {
    return entries.empty() ? nullptr : entries[static_cast<std::size_t>(index)].get();
}

void NavigationHistory::pushDocument(DocumentRecord&& record, std::uint64_t weight, bool replace) {
    HistoryEntry* shown = current();
    const bool replacing = replace && shown;
    // Everything that can fail happens before the list changes.
    auto entry = std::make_unique<HistoryEntry>();
    entry->navigationId = replacing ? shown->navigationId : lastNavigationId + 1;
    entry->weight = weight;
    if (replacing) {
        entry->document = std::move(record);
        // Read before the next line destroys the entry that `shown` points to.
        totalBytes -= shown->weight;
        entries[static_cast<std::size_t>(index)] = std::move(entry);
    } else {
        // Reserving first means push_back cannot fail for lack of memory after the forward entries
        // are gone.
        entries.reserve(entries.size() + 1);
        entry->document = std::move(record);
        // With five entries and index 2, three are kept, two are dropped and the new one lands at
        // index 3.
        std::size_t keep = entries.empty() ? 0 : static_cast<std::size_t>(index) + 1;
        for (std::size_t i = keep; i < entries.size(); ++i) totalBytes -= entries[i]->weight;
        entries.resize(keep);
        lastNavigationId = entry->navigationId;
        entries.push_back(std::move(entry));
        index = entries.size() - 1;
    }
    totalBytes += weight;
    trimHistory();
}

void NavigationHistory::setCurrentWeight(std::uint64_t weight) {
    HistoryEntry* shown = current();
    if (!shown) return;
    totalBytes = totalBytes - shown->weight + weight;
    shown->weight = weight;
    trimHistory();
}

void NavigationHistory::trimHistory() {
    while (entries.size() >= 2 && (entries.size() > maxEntries || totalBytes > byteBudget)) {
        // The victim is never the current entry. With 51 entries and index 50, entry 0 goes and
        // the index drops to 49 to stay on the same document; at index 0 the last entry goes
        // instead.
        std::size_t victim = index == 0 ? entries.size() - 1 : 0;
        totalBytes -= entries[victim]->weight;
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(victim));
        if (victim < index) --index;
    }
}

nlohmann::json NavigationHistory::navigationState() const {
    return {{"canGoBack", !entries.empty() && index > 0},
            {"canGoForward", !entries.empty() && index + 1 < entries.size()}};
}

// Leaves lastNavigationId alone, so ids are not reused after clearing.
void NavigationHistory::clear() {
    entries.clear();
    index = 0;
    totalBytes = 0;
}

}  // namespace quorva
