// The back/forward list of visited documents, each kept whole.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "document/document_record.h"

namespace quorva {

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
    void clear();
};

}  // namespace quorva
