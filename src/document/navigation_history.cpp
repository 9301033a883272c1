#include "document/navigation_history.h"

namespace quorva {

HistoryEntry* NavigationHistory::current() {
    return entries.empty() ? nullptr : entries[static_cast<std::size_t>(index)].get();
}

void NavigationHistory::clear() {
    entries.clear();
    index = 0;
    totalBytes = 0;
}

}  // namespace quorva
