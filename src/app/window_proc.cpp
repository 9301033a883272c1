/*
 * Turns window messages into work on the shared `app` state and the web view, with windowProc as
 * the switch that hands the longer cases to the helpers above it. A document change arrives as a
 * posted message, waits out a timer and only then causes a reload, with its generation checked at
 * both steps. A file dropped before the page is ready waits in `startupPath` until the
 * open-pending message takes it.
 */
#include "app/window_proc.h"

#include "actions/app_state.h"
#include "actions/document_opening.h"
#include "actions/history_stepping.h"
#include "actions/presentation.h"
#include "actions/settings_store.h"
#include "actions/ui_task.h"
#include "actions/window_messages.h"
#include "platform/webview2/WebView2.h"
#include "webview/callback.h"

namespace quorva {

using namespace platform;

namespace {

// Sizes that arrive before the controller exists are ignored.
void onSize(Window* window, WParam kind) {
    if (!app.controller) return;
    app.controller->put_Bounds(nativeRect(clientRect(window)));
    ICoreWebView2_3* webView3 = nullptr;
    if (kind == SIZE_MINIMIZED) {
        // WebView2 refuses to suspend a visible view, so it is hidden first; the other branch runs
        // the reverse order.
        app.controller->put_IsVisible(FALSE);
        if (tryQueryInterface(app.webView, IID_ICoreWebView2_3, webView3)) {
            auto* done = makeCallback<ICoreWebView2TrySuspendCompletedHandler>(
                [](HRESULT, BOOL) { return S_OK; });
            webView3->TrySuspend(done);
            // Drops only the reference held here; the web view holds its own while the suspend is
            // pending.
            done->Release();
        }
    } else {
        if (tryQueryInterface(app.webView, IID_ICoreWebView2_3, webView3)) webView3->Resume();
        app.controller->put_IsVisible(TRUE);
    }
    if (webView3) webView3->Release();
}

void onDroppedFiles(DropHandle* drop) {
    // Of several dropped files only the first is taken.
    std::u16string path = dragFileCount(drop) ? dragQueryFile(drop, 0) : std::u16string();
    if (!path.empty()) {
        if (app.pageReady)
            openDocument(path, OpenMode::Normal);
        else
            app.startupPath = std::move(path);
    }
    dragFinish(drop);
}

void onTimer(Window* window, WParam id) {
    if (id == TIMER_SAVE_SETTINGS) {
        // Windows timers repeat until killed, so each is stopped on its first tick to act once.
        killTimer(window, TIMER_SAVE_SETTINGS);
        saveSettings();
    } else if (id == TIMER_RELOAD) {
        killTimer(window, TIMER_RELOAD);
        std::uint64_t generation = app.pendingReloadGeneration;
        app.pendingReloadGeneration = 0;
        // The watch may have moved on during the delay; a generation that no longer matches drops
        // the reload.
        if (generation == app.watchGeneration && autoReloadActive())
            openDocument(currentDocument().path, OpenMode::AutoReload);
    }
}

void onDocumentChanged(Window* window, WParam generation) {
    if (generation != app.watchGeneration || !autoReloadActive()) return;
    app.pendingReloadGeneration = generation;
    // Setting a timer that is already running restarts it, so a burst of changes ends in one
    // reload after the last of them.
    setTimer(window, TIMER_RELOAD, TIMER_RELOAD_DELAY_MS);
}

void onOpenPending() {
    if (app.startupPath.empty()) {
        resendCurrentDocument();
        return;
    }
    std::u16string path = std::move(app.startupPath);
    // Emptied before opening, so a later open-pending message resends the current document instead
    // of opening this path again.
    app.startupPath.clear();
    openDocument(path, OpenMode::Normal);
}

// Timers and watcher stop first so that they start no new work; the direct save stands in for a
// save timer that was still pending. The controller is closed before its references are released,
// and the window goes last because destroying it brings WM_DESTROY, which ends the message loop.
void onClose(Window* window) {
    app.closing = true;
    killTimer(window, TIMER_RELOAD);
    killTimer(window, TIMER_SAVE_SETTINGS);
    app.watcher.stop();
    saveSettings();
    app.history.clear();
    discardQueuedUiTasks();
    if (app.controller) app.controller->Close();
    releaseWebView();
    destroyWindow(window);
}

}  // namespace

LResult windowProc(Window* window, unsigned message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_SIZE:
        onSize(window, wParam);
        return 0;
    case WM_SETFOCUS:
        if (app.controller) app.controller->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
        return 0;
    case WM_GETMINMAXINFO:
        reinterpret_cast<MinMaxInfo*>(lParam)->minTrackSize = {MIN_WINDOW_WIDTH, MIN_WINDOW_HEIGHT};
        return 0;
    case WM_DPICHANGED: {
        const Rect& suggested = *reinterpret_cast<const Rect*>(lParam);
        setWindowPos(window, suggested.left, suggested.top, suggested.width(), suggested.height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_COMMAND:
        // The command id is in the low word; the high word only tells where the command came from.
        if ((wParam & 0xFFFF) == CMD_TOGGLE_FULLSCREEN) toggleFullScreen();
        return 0;
    case WM_APPCOMMAND: {
        unsigned command = appCommandOf(lParam);
        if (command != APPCOMMAND_BROWSER_BACKWARD && command != APPCOMMAND_BROWSER_FORWARD)
            return defWindowProc(window, message, wParam, lParam);
        queueHistoryAction(command == APPCOMMAND_BROWSER_FORWARD);
        // Nonzero tells Windows the command was handled.
        return 1;
    }
    case WM_DROPFILES:
        onDroppedFiles(reinterpret_cast<DropHandle*>(wParam));
        return 0;
    case WM_TIMER:
        onTimer(window, wParam);
        return 0;
    case WM_APP_DOCUMENT_CHANGED:
        onDocumentChanged(window, wParam);
        return 0;
    case WM_APP_OPEN_PENDING:
        onOpenPending();
        return 0;
    case WM_APP_RUN_TASK:
        runUiTask(reinterpret_cast<UiTask*>(lParam));
        return 0;
    case WM_CLOSE:
        onClose(window);
        return 0;
    case WM_DESTROY:
        postQuitMessage(0);
        return 0;
    default:
        return defWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace quorva
