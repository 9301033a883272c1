// ICoreWebView2Controller: the page's place in the host window, its focus, its keys, and
// the end of the browser.
#pragma once
#include <memory>

#include "platform/webview2/WebView2.h"
#include "platform/webview2/chromium/com_object.h"

namespace quorva::platform::chromium {

class BrowserSession;

class Controller final : public ComObject<ICoreWebView2Controller, &IID_ICoreWebView2Controller> {
public:
    explicit Controller(std::shared_ptr<BrowserSession> session);

    HRESULT put_IsVisible(BOOL isVisible) override;
    // Nothing to do: the bounds are the host window's client area, and the browser's window
    // is that window, which its BrowserWindow link already places and sizes.
    HRESULT put_Bounds(RECT bounds) override;
    HRESULT MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) override;
    HRESULT add_AcceleratorKeyPressed(ICoreWebView2AcceleratorKeyPressedEventHandler* handler,
                                      EventRegistrationToken* token) override;
    HRESULT Close() override;
    HRESULT get_CoreWebView2(ICoreWebView2** coreWebView2) override;

private:
    ~Controller() override;
    std::shared_ptr<BrowserSession> session;
    ComRef<ICoreWebView2_16> webView;
};

}  // namespace quorva::platform::chromium
