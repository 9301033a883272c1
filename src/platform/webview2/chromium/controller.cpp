/*
 * Each call from the host is checked here and then passed to the shared BrowserSession, which does
 * the work. The constructor builds the web view on the same session and records this object as the
 * session's controller sender; the destructor takes that back.
 */
#include "platform/webview2/chromium/controller.h"

#include "platform/webview2/chromium/browser_session.h"
#include "platform/webview2/chromium/core_webview.h"
#include "platform/webview2/chromium/hresults.h"

namespace quorva::platform::chromium {

// The parameter is already moved from when webView is built, so this->session is used; that relies
// on session being declared before webView.
Controller::Controller(std::shared_ptr<BrowserSession> session)
    : session(std::move(session)),
      webView(ComRef<ICoreWebView2_16>::adopt(new CoreWebView(this->session))) {
    this->session->controllerSender = this;
}

Controller::~Controller() {
    // Compared first, so that a controller which has since put itself there is not cleared.
    if (session->controllerSender == this) session->controllerSender = nullptr;
}

HRESULT Controller::put_IsVisible(BOOL isVisible) {
    session->setVisible(isVisible != FALSE);
    return S_OK;
}

HRESULT Controller::put_Bounds(RECT) { return S_OK; }

HRESULT Controller::MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) {
    if (reason < COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC ||
        reason > COREWEBVIEW2_MOVE_FOCUS_REASON_PREVIOUS)
        return E_INVALIDARG;
    session->moveFocus();
    return S_OK;
}

HRESULT Controller::add_AcceleratorKeyPressed(
    ICoreWebView2AcceleratorKeyPressedEventHandler* handler, EventRegistrationToken* token) {
    return session->events.acceleratorKeyPressed.add(handler, token);
}

HRESULT Controller::Close() {
    session->close();
    return S_OK;
}

HRESULT Controller::get_CoreWebView2(ICoreWebView2** coreWebView2) {
    if (coreWebView2 == nullptr) return E_POINTER;
    *coreWebView2 = nullptr;
    // The out pointer is already null here, so a failed call leaves no stale value with the host.
    if (session->inactive()) return INVALID_STATE;
    *coreWebView2 = webView.copy();
    return S_OK;
}

}  // namespace quorva::platform::chromium
