// ICoreWebView2Environment: the started browser, the factory of the page's controller and
// of the host's responses.
#pragma once
#include <memory>

#include "platform/webview2/WebView2.h"
#include "platform/webview2/chromium/com_object.h"

namespace quorva::platform::chromium {

class BrowserSession;

class Environment final
    : public ComObject<ICoreWebView2Environment, &IID_ICoreWebView2Environment> {
public:
    explicit Environment(std::shared_ptr<BrowserSession> session) : session(std::move(session)) {}

    // One controller per environment: the browser has one page. The handler runs from the
    // loop, with the controller or the failure.
    HRESULT CreateCoreWebView2Controller(
        HWND parentWindow,
        ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override;
    // Header lines that do not parse are left out (see parseHeaderBlock); so is a reason
    // phrase the browser could not put on a status line.
    HRESULT CreateWebResourceResponse(IStream* content, int statusCode, LPCWSTR reasonPhrase,
                                      LPCWSTR headers,
                                      ICoreWebView2WebResourceResponse** response) override;

private:
    std::shared_ptr<BrowserSession> session;
};

}  // namespace quorva::platform::chromium
