#include "document/history_navigation.h"

#include <string>

#include "app/app_state.h"
#include "document/document_switch.h"
#include "protocol/page_channel.h"

namespace quorva {

void postNavigation() {
    nlohmann::json message = app.history.navigationState();
    message["type"] = "navigation";
    postToPage(message);
}

void postCurrentDocument(bool historyNavigation) {
    // The page renders what it is given afresh and asks for its images again.
    app.imageBudget = {};
    HistoryEntry* entry = app.history.current();
    if (!entry) {
        postNavigation();
        return;
    }
    nlohmann::json& message = entry->document.message;
    message["navigationId"] = std::to_string(entry->navigationId);
    message["navigation"] = app.history.navigationState();
    message["historyNavigation"] = historyNavigation;
    message["recent"] = app.recent;
    if (historyNavigation) message["modified"] = false;
    const snapshot::Snapshot& snapshot = entry->document.snapshot;
    if (entry->document.isWsl && snapshot.ready) {
        message["resourcesPrepared"] = true;
        message["resourceUnavailable"] = snapshot.unavailable;
        message["resourcesIncomplete"] = snapshot.expired && !snapshot.expiryCounted;
    }
    postToPage(message);
}

void resendCurrentDocument() {
    DocumentRecord& document = currentDocument();
    if (document.message.empty()) return;
    // An unprepared snapshot stays open: the page asks for its images again after this,
    // within the same window. Sealing it here would leave a page that announced itself
    // twice in a row with no images at all.
    postCurrentDocument(false);
}

void stepHistory(bool forward) {
    NavigationHistory& history = app.history;
    const bool possible = !history.entries.empty() && (forward ? history.index + 1 < history.entries.size()
                                                               : history.index > 0);
    if (!possible) {
        postNavigation();
        return;
    }
    currentDocument().snapshot.seal();
    stopWatchingCurrentDocument();
    forward ? ++history.index : --history.index;
    currentDocument().snapshot.seal();
    showCurrentDocumentTitle();
    postCurrentDocument(true);
    watchCurrentDocument();
}

}  // namespace quorva
