/*
 * Handles two browser events by passing the work on: keys become posted commands or queued history
 * actions, and a failed process becomes a queued message box. Both entry points catch every
 * exception, because none may cross the COM boundary into WebView2.
 */
#include "app/event_handlers.h"

#include "actions/app_state.h"
#include "actions/history_stepping.h"
#include "actions/ui_task.h"
#include "actions/window_messages.h"
#include "platform/keys.h"
#include "platform/message_box.h"
#include "platform/webview2/WebView2.h"

namespace quorva {

using namespace platform;

namespace {

constexpr char16_t ENGINE_ENDED[] = u"表示エンジンが終了しました。Kestrune を起動し直してください。";

void handleKey(ICoreWebView2AcceleratorKeyPressedEventArgs* args) {
    COREWEBVIEW2_KEY_EVENT_KIND kind = COREWEBVIEW2_KEY_EVENT_KIND_KEY_UP;
    if (FAILED(args->get_KeyEventKind(&kind))) return;
    // With Alt held, a key press arrives as the system variant, so both kinds of key-down are
    // accepted.
    if (kind != COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN && kind != COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_DOWN) return;
    UINT key = 0;
    if (FAILED(args->get_VirtualKey(&key))) return;
    if (key == VK_F11) {
        // Marked as handled, so that the browser does not act on the key as well.
        args->put_Handled(TRUE);
        postMessage(app.window, WM_COMMAND, CMD_TOGGLE_FULLSCREEN, 0);
    } else if (key == VK_BROWSER_BACK || key == VK_BROWSER_FORWARD) {
        args->put_Handled(TRUE);
        // True means forward, so Browser Back passes false.
        queueHistoryAction(key == VK_BROWSER_FORWARD);
    }
}

}  // namespace

HRESULT acceleratorKeyPressed(ICoreWebView2Controller*, ICoreWebView2AcceleratorKeyPressedEventArgs* args) {
    try {
        if (args) handleKey(args);
    } catch (...) {
        // A task that cannot be queued loses only this key.
    }
    return S_OK;
}

HRESULT processFailed(ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs*) {
    try {
        postUiTask([] { messageBox(app.window, ENGINE_ENDED, u"Kestrune", MB_ICONERROR); });
    } catch (...) {
        // Without memory for the task the box is not shown.
    }
    return S_OK;
}

}  // namespace quorva
