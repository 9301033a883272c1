/*
 * Turns a back or forward input into a page message sent from a queued UI task rather than from
 * the caller.
 */
#include "webview/history_action.h"

#include "app/ui_task.h"
#include "protocol/page_channel.h"

namespace quorva {

void queueHistoryAction(bool forward) {
    postUiTask([forward] {
        postToPage({{"type", "action"}, {"action", forward ? "historyForward" : "historyBack"}});
    });
}

}  // namespace quorva
