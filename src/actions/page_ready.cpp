/*
 * Answers the page's ready signal in a fixed order: settings first, then either the document
 * already held or a request to open the pending one.
 */
#include "actions/page_ready.h"

#include "actions/app_state.h"
#include "actions/history_stepping.h"
#include "actions/host_messages.h"
#include "actions/window_messages.h"

namespace quorva {

void onPageReady() {
    app.pageReady = true;
    postToPage(host_message::init(app.settings, app.recent));
    // A reloaded page gets back what it showed.
    if (!currentDocument().message.empty()) {
        resendCurrentDocument();
        return;
    }
    if (app.startupPath.empty()) app.startupPath = app.appDir + u"\\samples\\Welcome.md";
    // Posted, so the opening runs after this handler has returned.
    platform::postMessage(app.window, WM_APP_OPEN_PENDING, 0, 0);
}

}  // namespace quorva
