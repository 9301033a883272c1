// What the browser does that the host guards against or must hear of: new windows, downloads,
// permissions, dialogs, the page's window closing, crashes; and the keys the page's script
// reports.
#include "platform/webview2/chromium/browser_session.h"

#include <algorithm>

#include "platform/webview2/chromium/event_args.h"
#include "platform/webview2/chromium/json_fields.h"
#include "platform/webview2/chromium/request_router.h"

namespace quorva::platform::chromium {

namespace {

using nlohmann::json;

// Every kind Browser.setPermission knows; the ones an older browser lacks just fail.
constexpr const char* PERMISSIONS[] = {
    "geolocation",
    "notifications",
    "midi",
    "camera",
    "microphone",
    "background-fetch",
    "background-sync",
    "persistent-storage",
    "accelerometer",
    "gyroscope",
    "magnetometer",
    "ambient-light-sensor",
    "clipboard-read",
    "clipboard-write",
    "payment-handler",
    "idle-detection",
    "periodic-background-sync",
    "screen-wake-lock",
    "system-wake-lock",
    "nfc",
    "display-capture",
    "storage-access",
    "top-level-storage-access",
    "window-management",
    "local-fonts",
    "captured-surface-control",
    "speaker-selection",
    "keyboard-lock",
    "pointer-lock",
    "fullscreen",
    "web-app-installation",
    "local-network-access",
    "protected-media-identifier",
};

}  // namespace

void BrowserSession::onTargetCreated(const json& info) {
    if (stringField(info, "type") != "page") return;
    const std::string id = stringField(info, "targetId");
    if (id.empty() || id == pageTargetId) return;
    if (pageTargetId.empty()) {
        pageTargetId = id;  // the first page is the browser's start page: ours
        return;
    }
    // A popup or another window: the host hears of it, and it is closed. Nothing waits for
    // a debugger here, so closing it leaves the opener running.
    router->addForeignFrame(id);
    if (!inactive()) {
        auto args = ComRef<NewWindowRequestedArgs>::adopt(new NewWindowRequestedArgs());
        events.newWindowRequested.raise(webViewSender, args.get());
    }
    if (connection->isOpen()) connection->send("Target.closeTarget", {{"targetId", id}});
}

void BrowserSession::denyPermissions(const std::string& origin) {
    if (!origin.empty()) {
        if (std::find(deniedOrigins.begin(), deniedOrigins.end(), origin) != deniedOrigins.end())
            return;
        deniedOrigins.push_back(origin);
    }
    for (const char* name : PERMISSIONS) {
        json params = {{"permission", {{"name", name}}}, {"setting", "denied"}};
        if (!origin.empty()) params["origin"] = origin;
        connection->send("Browser.setPermission", params);
    }
}

void BrowserSession::onMainFrameNavigated(const json& frame) {
    // The start page must not stay in the history: going back would leave the page
    // without a request the host could refuse.
    const std::string url = stringField(frame, "url");
    if (!historyReset && (url.starts_with("https:") || url.starts_with("http:"))) {
        historyReset = true;
        connection->send("Page.resetNavigationHistory", json::object(), pageSessionId);
    }
}

void BrowserSession::onMainFrameLoaded() {
    // The browser may record the new entry only after the navigation was reported, so a
    // reset sent then can leave the start page behind; by the load event it has the entry.
    if (historyReset) connection->send("Page.resetNavigationHistory", json::object(), pageSessionId);
}

void BrowserSession::onDialog(const json& params) {
    // Headless, nobody could answer a dialog and the page would wait for ever.
    if (settings.scriptDialogs && !headless()) return;
    connection->send("Page.handleJavaScriptDialog",
                     {{"accept", stringField(params, "type") == "beforeunload"}}, pageSessionId);
}

void BrowserSession::onDownload(const json& params) {
    if (!inactive()) {
        auto args = ComRef<DownloadStartingArgs>::adopt(new DownloadStartingArgs());
        events.downloadStarting.raise(webViewSender, args.get());
    }
    connection->send("Browser.cancelDownload", {{"guid", stringField(params, "guid")}});
}

void BrowserSession::onPageGone() {
    if (pageGone) return;
    pageGone = true;
    // The page's window was closed (headed: by the user): the host's window closes in order.
    if (!closed && window) postMessage(window, WM_CLOSE, 0, 0);
}

void BrowserSession::onBrowserGone() {
    if (browserGone) return;
    if (!closed && !pageGone && !pageTargetId.empty()) raiseProcessFailed();
    browserGone = true;
    endBrowser(false);
}

void BrowserSession::raiseProcessFailed() {
    if (inactive() || failureReported) return;
    failureReported = true;
    auto args = ComRef<ProcessFailedArgs>::adopt(new ProcessFailedArgs());
    events.processFailed.raise(webViewSender, args.get());
}

void BrowserSession::raiseAcceleratorKey(COREWEBVIEW2_KEY_EVENT_KIND kind, UINT virtualKey) {
    if (inactive()) return;
    auto args =
        ComRef<AcceleratorKeyPressedArgs>::adopt(new AcceleratorKeyPressedArgs(kind, virtualKey));
    events.acceleratorKeyPressed.raise(controllerSender, args.get());
}

}  // namespace quorva::platform::chromium
