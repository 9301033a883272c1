/*
 * Answers the page's ready signal: settings and recent list first, then a document, either sent
 * again or opened through a posted window message.
 */
#include "protocol/page_ready.h"

#include "app/app_state.h"
#include "app/window_messages.h"
#include "document/history_navigation.h"
#include "protocol/page_channel.h"

namespace quorva {

nlohmann::json initMessage() {
    return {{"type", "init"}, {"settings", app.settings}, {"recent", app.recent}, {"version", KESTRUNE_VERSION}};
}

void onPageReady() {
    // Must come before the first postToPage, which drops messages while this flag is false.
    app.pageReady = true;
    postToPage(initMessage());
    // A reloaded page gets back what it showed.
    if (!currentDocument().message.empty()) {
        resendCurrentDocument();
        return;
    }
    if (app.startupPath.empty()) app.startupPath = app.appDir + u"\\samples\\Welcome.md";
    platform::postMessage(app.window, WM_APP_OPEN_PENDING, 0, 0);
}

}  // namespace quorva
