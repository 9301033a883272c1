/*
 * Keeps the reload timer, window title and file watcher in step with the current document;
 * stopping comes before watching, because it advances the generation the new watch is started
 * with.
 */
#include "actions/document_switch.h"

#include "actions/app_state.h"
#include "actions/window_messages.h"
#include "document/paths.h"

namespace quorva {

void stopWatchingCurrentDocument() {
    platform::killTimer(app.window, TIMER_RELOAD);
    app.pendingReloadGeneration = 0;
    app.watcher.stop();
    ++app.watchGeneration;
}

void showCurrentDocumentTitle() {
    platform::setWindowTitle(app.window, fileName(currentDocument().path) + u" \u2014 Kestrune");
}

void watchCurrentDocument() {
    if (autoReloadActive()) app.watcher.start(app.window, currentDocument().path, app.watchGeneration);
}

}  // namespace quorva
