#include "actions/history_stepping.h"

#include "actions/app_state.h"
#include "actions/document_switch.h"
#include "actions/host_messages.h"
#include "actions/ui_task.h"

namespace quorva {

void postNavigation() { postToPage(host_message::navigation(app.history.navigationState())); }

void postCurrentDocument(bool historyNavigation) {
    // The page renders what it is given afresh and asks for its images again.
    app.imageBudget = {};
    HistoryEntry* entry = app.history.current();
    if (!entry) {
        postNavigation();
        return;
    }
    postToPage(host_message::showing(*entry, app.history.navigationState(), app.recent, historyNavigation));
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

void queueHistoryAction(bool forward) {
    postUiTask([forward] { postToPage(host_message::historyAction(forward)); });
}

}  // namespace quorva
