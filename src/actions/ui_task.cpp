/*
 * Carries work to the main window as a heap copy whose address travels in a message. The copy has
 * one owner at a time: postUiTask until the post succeeds, then whichever function takes it from
 * the message, to run or to discard it.
 */
#include "actions/ui_task.h"

#include "actions/app_state.h"
#include "actions/host_messages.h"
#include "actions/window_messages.h"

namespace quorva {

void postUiTask(const UiTask& task) {
    if (app.closing) return;
    auto* copy = new UiTask(task);
    if (!platform::postMessage(app.window, WM_APP_RUN_TASK, 0, reinterpret_cast<platform::LParam>(copy)))
        delete copy;
}

void runUiTask(UiTask* task) {
    if (task && !app.closing) {
        try {
            (*task)();
        } catch (...) {
            postError(page_text::OPERATION_FAILED);
        }
    }
    delete task;
}

void discardQueuedUiTasks() {
    platform::Message message;
    while (platform::peekMessage(app.window, WM_APP_RUN_TASK, WM_APP_RUN_TASK, message))
        delete reinterpret_cast<UiTask*>(message.lParam);
}

}  // namespace quorva
