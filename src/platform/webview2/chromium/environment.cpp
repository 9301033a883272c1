/*
 * Turns a started session into the objects the host works with. Creating a controller is
 * asynchronous: the session attaches its page to the window, and its callback then builds the
 * Controller and hands it to the host's handler. Responses are built at once from the host's text.
 */
#include "platform/webview2/chromium/environment.h"

#include "platform/encoding/text_encoding.h"
#include "platform/webview2/chromium/browser_session.h"
#include "platform/webview2/chromium/controller.h"
#include "platform/webview2/chromium/http_headers.h"
#include "platform/webview2/chromium/web_resource.h"

namespace quorva::platform::chromium {

HRESULT Environment::CreateCoreWebView2Controller(
    HWND parentWindow, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) {
    if (handler == nullptr) return E_POINTER;
    // Bad arguments are reported by the return value alone; the handler is not invoked for them.
    if (!isWindow(parentWindow)) return E_INVALIDARG;
    auto completed =
        ComRef<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>::share(handler);
    // Weak, because the session may store the callback: a strong pointer in it would make the
    // session keep itself alive.
    std::weak_ptr<BrowserSession> weak = session;
    session->attachPage(parentWindow, [weak, completed](HRESULT result) {
        auto session = weak.lock();
        // The attach can succeed while the session is already gone; the handler then gets E_FAIL,
        // not S_OK with a null controller.
        if (FAILED(result) || !session) {
            completed->Invoke(FAILED(result) ? result : E_FAIL, nullptr);
            return;
        }
        auto controller = ComRef<ICoreWebView2Controller>::adopt(new Controller(session));
        // The local reference ends with this callback, so a host that wants to keep the controller
        // must add its own during Invoke.
        completed->Invoke(S_OK, controller.get());
    });
    return S_OK;
}

HRESULT Environment::CreateWebResourceResponse(IStream* content, int statusCode,
                                               LPCWSTR reasonPhrase, LPCWSTR headers,
                                               ICoreWebView2WebResourceResponse** response) {
    if (response == nullptr) return E_POINTER;
    *response = new WebResourceResponse(
        content, statusCode, reasonPhrase ? toUtf8(reasonPhrase) : std::string(),
        headers ? parseHeaderBlock(headers) : std::vector<HttpHeader>());
    return S_OK;
}

}  // namespace quorva::platform::chromium
