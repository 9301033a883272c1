/*
 * Refuses what would take the web view off its page. The handlers share no state: each writes its
 * refusal into the event arguments, since the returned S_OK only reports that the event was
 * handled. Null arguments are ignored.
 */
#include "webview/guards.h"

#include "platform/webview2/WebView2.h"
#include "resources/app_page.h"
#include "webview/com_string.h"

namespace quorva {

HRESULT navigationGuard(ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
    if (!args) return S_OK;
    // Starts as refused, so a failed read of the address or an exception ends in a cancel; only a
    // recognised app page address changes it.
    bool allowed = false;
    try {
        const auto uri = comString([&](LPWSTR* out) { return args->get_Uri(out); });
        allowed = uri && isAppPageUrl(*uri);
    } catch (...) {
        // What cannot be checked is cancelled.
    }
    if (!allowed) args->put_Cancel(TRUE);
    return S_OK;
}

HRESULT frameGuard(ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
    if (args) args->put_Cancel(TRUE);
    return S_OK;
}

HRESULT newWindowGuard(ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
    if (args) args->put_Handled(TRUE);
    return S_OK;
}

HRESULT permissionGuard(ICoreWebView2*, ICoreWebView2PermissionRequestedEventArgs* args) {
    if (args) args->put_State(COREWEBVIEW2_PERMISSION_STATE_DENY);
    return S_OK;
}

HRESULT downloadGuard(ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs* args) {
    if (!args) return S_OK;
    args->put_Cancel(TRUE);
    // Cancelling stops the transfer; marking it handled also suppresses the default download
    // dialog.
    args->put_Handled(TRUE);
    return S_OK;
}

}  // namespace quorva
