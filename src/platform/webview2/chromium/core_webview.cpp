/*
 * The host's calls on the page come in here, are checked for null strings and out-of-range enum
 * values, and go on to the BrowserSession. Event handlers are put in the lists under
 * session->events, from which they can be raised later. The object keeps no page state of its own,
 * so answers such as the source come from the session at the time of the call. While it lives, the
 * session's webViewSender points to it.
 */
#include "platform/webview2/chromium/core_webview.h"

#include "platform/webview2/chromium/browser_session.h"
#include "platform/webview2/chromium/co_task_string.h"
#include "platform/webview2/chromium/settings.h"

namespace quorva::platform::chromium {

// The parameter shadows the member and has been moved from, so the body has to go through
// this->session.
CoreWebView::CoreWebView(std::shared_ptr<BrowserSession> session) : session(std::move(session)) {
    this->session->webViewSender = this;
}

CoreWebView::~CoreWebView() {
    // The session may outlive this object, as others share it, so the back pointer must not be
    // left dangling. A pointer to another web view is left as it is.
    if (session->webViewSender == this) session->webViewSender = nullptr;
}

// Each call makes a new Settings object on the shared session, so two calls give two different
// pointers.
HRESULT CoreWebView::get_Settings(ICoreWebView2Settings** settings) {
    if (settings == nullptr) return E_POINTER;
    *settings = new Settings(session);
    return S_OK;
}

// The string is a copy in COM task memory, which the caller frees with CoTaskMemFree.
HRESULT CoreWebView::get_Source(LPWSTR* uri) { return copyToCoTaskMemory(session->source(), uri); }

HRESULT CoreWebView::Navigate(LPCWSTR uri) {
    if (uri == nullptr) return E_INVALIDARG;
    return session->navigate(uri);
}

// HandlerList::add refuses a null handler with E_INVALIDARG, takes its own reference and accepts a
// null token. The first registration in a list gets the token 1 or higher, never 0.
HRESULT CoreWebView::add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                                            EventRegistrationToken* token) {
    return session->events.navigationStarting.add(handler, token);
}

HRESULT CoreWebView::add_FrameNavigationStarting(
    ICoreWebView2NavigationStartingEventHandler* handler, EventRegistrationToken* token) {
    return session->events.frameNavigationStarting.add(handler, token);
}

HRESULT CoreWebView::add_PermissionRequested(ICoreWebView2PermissionRequestedEventHandler* handler,
                                             EventRegistrationToken* token) {
    if (handler == nullptr) return E_INVALIDARG;
    // No list holds this handler, so the token is 0, a value HandlerList does not give out.
    if (token) token->value = 0;
    return S_OK;
}

HRESULT CoreWebView::add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* handler,
                                       EventRegistrationToken* token) {
    return session->events.processFailed.add(handler, token);
}

HRESULT CoreWebView::ExecuteScript(LPCWSTR javaScript,
                                   ICoreWebView2ExecuteScriptCompletedHandler* handler) {
    if (javaScript == nullptr) return E_INVALIDARG;
    // The raw handler is wrapped in a counted reference, since the script's result can come after
    // this call has returned and the caller has let go of its own.
    return session->executeScript(
        javaScript, ComRef<ICoreWebView2ExecuteScriptCompletedHandler>::share(handler));
}

HRESULT CoreWebView::PostWebMessageAsJson(LPCWSTR webMessageAsJson) {
    if (webMessageAsJson == nullptr) return E_INVALIDARG;
    return session->postWebMessage(webMessageAsJson);
}

HRESULT CoreWebView::add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* handler,
                                            EventRegistrationToken* token) {
    return session->events.webMessageReceived.add(handler, token);
}

HRESULT CoreWebView::add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* handler,
                                            EventRegistrationToken* token) {
    return session->events.newWindowRequested.add(handler, token);
}

HRESULT CoreWebView::add_WebResourceRequested(
    ICoreWebView2WebResourceRequestedEventHandler* handler, EventRegistrationToken* token) {
    return session->events.webResourceRequested.add(handler, token);
}

HRESULT CoreWebView::AddWebResourceRequestedFilter(
    LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT resourceContext) {
    if (uri == nullptr) return E_INVALIDARG;
    // A COM caller can pass any integer as the enum. Both ends are valid: ALL and OTHER are
    // accepted, one below or one above is not.
    if (resourceContext < COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL ||
        resourceContext > COREWEBVIEW2_WEB_RESOURCE_CONTEXT_OTHER)
        return E_INVALIDARG;
    session->addResourceFilter({uri, resourceContext});
    return S_OK;
}

HRESULT CoreWebView::TrySuspend(ICoreWebView2TrySuspendCompletedHandler* handler) {
    return session->trySuspend(ComRef<ICoreWebView2TrySuspendCompletedHandler>::share(handler));
}

HRESULT CoreWebView::Resume() { return session->resume(); }

HRESULT CoreWebView::add_DownloadStarting(ICoreWebView2DownloadStartingEventHandler* handler,
                                          EventRegistrationToken* token) {
    return session->events.downloadStarting.add(handler, token);
}

HRESULT CoreWebView::ShowPrintUI(COREWEBVIEW2_PRINT_DIALOG_KIND printDialogKind) {
    // Two separate values are compared here instead of a range, so a new dialog kind has to be
    // added by hand before it gets through.
    if (printDialogKind != COREWEBVIEW2_PRINT_DIALOG_KIND_BROWSER &&
        printDialogKind != COREWEBVIEW2_PRINT_DIALOG_KIND_SYSTEM)
        return E_INVALIDARG;
    return session->showPrintUi();
}

}  // namespace quorva::platform::chromium
