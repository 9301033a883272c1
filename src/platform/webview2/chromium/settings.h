// ICoreWebView2Settings(3): the switches the host sets. Those the page's script carries
// out take effect for the next document and, as far as they can, for the current one.
#pragma once
#include <memory>

#include "platform/webview2/WebView2.h"
#include "platform/webview2/chromium/com_object.h"

namespace quorva::platform::chromium {

class BrowserSession;
struct PageSettings;

class Settings final : public ComObject<ICoreWebView2Settings3, &IID_ICoreWebView2Settings,
                                        &IID_ICoreWebView2Settings3> {
public:
    explicit Settings(std::shared_ptr<BrowserSession> session) : session(std::move(session)) {}

    HRESULT put_IsWebMessageEnabled(BOOL value) override;
    HRESULT put_AreDefaultScriptDialogsEnabled(BOOL value) override;
    // Recorded only: Chromium's link status bubble cannot be turned off from outside.
    HRESULT put_IsStatusBarEnabled(BOOL value) override;
    HRESULT put_AreDevToolsEnabled(BOOL value) override;
    HRESULT put_AreDefaultContextMenusEnabled(BOOL value) override;
    // Recorded only: this runtime has no host objects.
    HRESULT put_AreHostObjectsAllowed(BOOL value) override;
    // Recorded only: Chromium's own error page cannot be turned off; refused navigations
    // end as "Aborted", which shows none.
    HRESULT put_IsBuiltInErrorPageEnabled(BOOL value) override;
    HRESULT put_AreBrowserAcceleratorKeysEnabled(BOOL value) override;

private:
    HRESULT change(bool PageSettings::*member, BOOL value);
    std::shared_ptr<BrowserSession> session;
};

}  // namespace quorva::platform::chromium
