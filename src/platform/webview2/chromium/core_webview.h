// ICoreWebView2 with the versions the host asks for (_3, _4, _16): one object whose
// every method goes to the session.
#pragma once
#include <memory>

#include "platform/webview2/WebView2.h"
#include "platform/webview2/chromium/com_object.h"

namespace quorva::platform::chromium {

class BrowserSession;

// ICoreWebView2_16 inherits the earlier versions, so a single pointer can serve all four ids
// listed. An id may be added only for an interface that _16 derives from and whose methods are
// overridden here.
class CoreWebView final
    : public ComObject<ICoreWebView2_16, &IID_ICoreWebView2, &IID_ICoreWebView2_3,
                       &IID_ICoreWebView2_4, &IID_ICoreWebView2_16> {
public:
    // Needs a session that is not null: the constructor writes to it at once.
    explicit CoreWebView(std::shared_ptr<BrowserSession> session);

    // The caller owns the reference it gets and must release it.
    HRESULT get_Settings(ICoreWebView2Settings** settings) override;
    HRESULT get_Source(LPWSTR* uri) override;
    // A null uri gives E_INVALIDARG; other failures are the session's own result.
    HRESULT Navigate(LPCWSTR uri) override;
    HRESULT add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                                   EventRegistrationToken* token) override;
    HRESULT add_FrameNavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                                        EventRegistrationToken* token) override;
    // Every permission is denied in the browser before any request: the protocol shows no
    // request to ask about, so the handler is never called.
    HRESULT add_PermissionRequested(ICoreWebView2PermissionRequestedEventHandler* handler,
                                    EventRegistrationToken* token) override;
    HRESULT add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* handler,
                              EventRegistrationToken* token) override;
    HRESULT ExecuteScript(LPCWSTR javaScript,
                          ICoreWebView2ExecuteScriptCompletedHandler* handler) override;
    HRESULT PostWebMessageAsJson(LPCWSTR webMessageAsJson) override;
    HRESULT add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* handler,
                                   EventRegistrationToken* token) override;
    HRESULT add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* handler,
                                   EventRegistrationToken* token) override;
    HRESULT add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* handler,
                                     EventRegistrationToken* token) override;
    // Both ends of the context range are accepted; a null uri or a value outside the range adds no
    // filter.
    HRESULT AddWebResourceRequestedFilter(
        LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT resourceContext) override;
    HRESULT TrySuspend(ICoreWebView2TrySuspendCompletedHandler* handler) override;
    HRESULT Resume() override;
    HRESULT add_DownloadStarting(ICoreWebView2DownloadStartingEventHandler* handler,
                                 EventRegistrationToken* token) override;
    HRESULT ShowPrintUI(COREWEBVIEW2_PRINT_DIALOG_KIND printDialogKind) override;

private:
    // Private, so nobody can delete the object directly or put it on the stack; its life ends with
    // its last reference.
    ~CoreWebView() override;
    // Shared, so a host that still holds the web view after releasing the controller can go on
    // calling it. The session's pointer back must not count as a reference, or neither would ever
    // be freed.
    std::shared_ptr<BrowserSession> session;
};

}  // namespace quorva::platform::chromium
