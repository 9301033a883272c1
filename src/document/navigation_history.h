// The back/forward list of visited documents, each kept whole, bounded by a count and a
// byte budget.
#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "document/document_record.h"

namespace quorva {

// Bytes a record holds: its text plus the resources of its snapshot.
std::uint64_t entryWeight(const DocumentRecord& record);

struct HistoryEntry {
    std::uint64_t navigationId = 0;
    DocumentRecord document;
    std::uint64_t weight = 0;
};

struct NavigationHistory {
    std::uint64_t maxEntries = 50;
    std::uint64_t byteBudget = 134'217'728;
    std::vector<std::unique_ptr<HistoryEntry>> entries;
    std::uint64_t index = 0;
    std::uint64_t totalBytes = 0;
    std::uint64_t lastNavigationId = 0;

    HistoryEntry* current();
    // Adds a visit (dropping forward history), or replaces the current entry in place and
    // keeps its navigation id when `replace` is set.
    void pushDocument(DocumentRecord&& record, std::uint64_t weight, bool replace);
    void setCurrentWeight(std::uint64_t weight);
    // Evicts the oldest entry (the newest when the current one is the oldest) until the
    // limits hold; the current entry and a lone entry always stay.
    void trimHistory();
    // {"canGoBack": ..., "canGoForward": ...}
    nlohmann::json navigationState() const;
    void clear();
};

}  // namespace quorva
