// A paused request as the host sees it, and the response the host makes for it.
#pragma once
#include <map>
#include <string>

#include "platform/webview2/WebView2.h"
#include "platform/webview2/chromium/com_object.h"
#include "platform/webview2/chromium/http_headers.h"

namespace quorva::platform::chromium {

// Header names compare without regard to ASCII case, as HTTP has it.
class RequestHeaders final
    : public ComObject<ICoreWebView2HttpRequestHeaders, &IID_ICoreWebView2HttpRequestHeaders> {
public:
    explicit RequestHeaders(std::map<std::string, std::string> headers)
        : headers(std::move(headers)) {}
    // A missing header fails with HRESULT_FROM_WIN32(ERROR_NOT_FOUND).
    HRESULT GetHeader(LPCWSTR name, LPWSTR* value) override;

private:
    std::map<std::string, std::string> headers;
};

class WebResourceRequest final
    : public ComObject<ICoreWebView2WebResourceRequest, &IID_ICoreWebView2WebResourceRequest> {
public:
    WebResourceRequest(std::u16string uri, std::u16string method,
                       std::map<std::string, std::string> headers)
        : uri(std::move(uri)), method(std::move(method)), headers(std::move(headers)) {}
    HRESULT get_Uri(LPWSTR* value) override;
    HRESULT get_Method(LPWSTR* value) override;
    HRESULT get_Headers(ICoreWebView2HttpRequestHeaders** value) override;

private:
    std::u16string uri;
    std::u16string method;
    std::map<std::string, std::string> headers;
};

// Made by CreateWebResourceResponse; the body stays in the host's stream until it is sent.
class WebResourceResponse final
    : public ComObject<ICoreWebView2WebResourceResponse, &IID_ICoreWebView2WebResourceResponse> {
public:
    WebResourceResponse(IStream* content, int status, std::string reason,
                        std::vector<HttpHeader> headers)
        : content(ComRef<IStream>::share(content)),
          status(status),
          reason(std::move(reason)),
          headers(std::move(headers)) {}

    const ComRef<IStream> content;  // null for an empty body
    const int status;
    const std::string reason;
    const std::vector<HttpHeader> headers;
};

class WebResourceRequestedArgs final
    : public ComObject<ICoreWebView2WebResourceRequestedEventArgs,
                       &IID_ICoreWebView2WebResourceRequestedEventArgs> {
public:
    WebResourceRequestedArgs(ComRef<WebResourceRequest> request,
                             COREWEBVIEW2_WEB_RESOURCE_CONTEXT context)
        : request(std::move(request)), context(context) {}
    HRESULT get_Request(ICoreWebView2WebResourceRequest** value) override;
    // Only a response of this runtime's CreateWebResourceResponse is taken.
    HRESULT put_Response(ICoreWebView2WebResourceResponse* value) override;
    HRESULT get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* value) override;

    const ComRef<WebResourceResponse>& response() const { return chosen; }

private:
    ComRef<WebResourceRequest> request;
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT context;
    ComRef<WebResourceResponse> chosen;
};

}  // namespace quorva::platform::chromium
