/*
 * Shows the host a paused request and takes its response. WebResourceRequestedArgs hands out the
 * request and holds the response chosen through put_Response, which the request router reads after
 * the handlers have run. Header lookups work on UTF-8 and convert the value to UTF-16 on the way
 * out.
 */
#include "platform/webview2/chromium/web_resource.h"

#include "platform/encoding/text_encoding.h"
#include "platform/webview2/chromium/co_task_string.h"
#include "platform/webview2/chromium/hresults.h"

namespace quorva::platform::chromium {

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters only, whatever the locale: 'A' (65) becomes 'a' (97), and bytes of
        // other characters must match exactly.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

HRESULT RequestHeaders::GetHeader(LPCWSTR name, LPWSTR* value) {
    if (value == nullptr) return E_POINTER;
    *value = nullptr;
    if (name == nullptr) return E_INVALIDARG;
    const std::string wanted = toUtf8(name);
    for (const auto& [key, text] : headers)
        if (sameIgnoringCase(key, wanted)) return copyToCoTaskMemory(toWide(text, CP_UTF8, 0), value);
    // An absent header is told apart from an empty one by this code; the output stays null.
    return NOT_FOUND;
}

HRESULT WebResourceRequest::get_Uri(LPWSTR* value) { return copyToCoTaskMemory(uri, value); }

HRESULT WebResourceRequest::get_Method(LPWSTR* value) { return copyToCoTaskMemory(method, value); }

HRESULT WebResourceRequest::get_Headers(ICoreWebView2HttpRequestHeaders** value) {
    if (value == nullptr) return E_POINTER;
    *value = new RequestHeaders(headers);
    return S_OK;
}

HRESULT WebResourceRequestedArgs::get_Request(ICoreWebView2WebResourceRequest** value) {
    if (value == nullptr) return E_POINTER;
    *value = request.copy();
    return S_OK;
}

HRESULT WebResourceRequestedArgs::put_Response(ICoreWebView2WebResourceResponse* value) {
    if (value == nullptr) {
        // Null withdraws an earlier choice, so the request can go on to the network.
        chosen = {};
        return S_OK;
    }
    // The router reads the response's fields directly, so another implementation of the interface
    // is refused, and a response chosen earlier then stays in place.
    auto* ours = dynamic_cast<WebResourceResponse*>(value);
    if (ours == nullptr) return E_INVALIDARG;
    chosen = ComRef<WebResourceResponse>::share(ours);
    return S_OK;
}

HRESULT WebResourceRequestedArgs::get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* value) {
    if (value == nullptr) return E_POINTER;
    *value = context;
    return S_OK;
}

}  // namespace quorva::platform::chromium
