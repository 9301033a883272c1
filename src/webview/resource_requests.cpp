/*
 * Translates between WebView2 resource events and the host's own request and answer types. The
 * handler reads address, method and context into a plain request, has it answered synchronously,
 * and sets the answer as the response unless it passes through. Exceptions are turned into a
 * refusal at the outer handler, so none reaches WebView2.
 */
#include "webview/resource_requests.h"

#include "actions/resource_serving.h"
#include "platform/webview2/WebView2.h"
#include "webview/com_ref.h"
#include "webview/com_string.h"
#include "webview/resource_response.h"

namespace quorva {

namespace {

using Args = ICoreWebView2WebResourceRequestedEventArgs;

RequestContext contextOf(COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
    switch (context) {
    case COREWEBVIEW2_WEB_RESOURCE_CONTEXT_IMAGE: return RequestContext::Image;
    case COREWEBVIEW2_WEB_RESOURCE_CONTEXT_FETCH:
    case COREWEBVIEW2_WEB_RESOURCE_CONTEXT_XML_HTTP_REQUEST: return RequestContext::Script;
    // Documents, styles, fonts and the like all count as Other.
    default: return RequestContext::Other;
    }
}

// Gives nothing when the headers or the Origin value cannot be read, which keeps a missing header
// distinct from an empty one.
std::optional<std::u16string> originHeader(ICoreWebView2WebResourceRequest* request) {
    ComRef<ICoreWebView2HttpRequestHeaders> headers;
    if (FAILED(request->get_Headers(headers.put())) || !headers) return std::nullopt;
    return comString([&](LPWSTR* value) { return headers->GetHeader(platform::wide(u"Origin"), value); });
}

void answer(ICoreWebView2Environment* environment, Args* args) {
    ComRef<ICoreWebView2WebResourceRequest> request;
    if (FAILED(args->get_Request(request.put())) || !request) return;
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT context = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_OTHER;
    // Set again because a failed call need not leave the variable untouched.
    if (FAILED(args->get_ResourceContext(&context))) context = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_OTHER;
    // A borrowed pointer for the closures below; `request` keeps the reference until this function
    // returns, so the origin closure must not be called later than that.
    ICoreWebView2WebResourceRequest* held = request.get();
    ResourceAnswer answer = answerResourceRequest({
        .uri = comString([&](LPWSTR* out) { return held->get_Uri(out); }).value_or(u""),
        .method = comString([&](LPWSTR* out) { return held->get_Method(out); }).value_or(u""),
        .context = contextOf(context),
        .originHeader = [held] { return originHeader(held); },
    });
    // Leaving the response unset is what lets the request go on to the network.
    if (!answer.passesThrough)
        setResourceResponse(environment, args, answer.status, answer.contentType, std::move(answer.body),
                            answer.fromAppOrigin);
}

}  // namespace

HRESULT webResourceRequested(ICoreWebView2Environment* environment, Args* args) {
    if (!args) return S_OK;
    try {
        answer(environment, args);
    } catch (...) {
        // A request left unanswered would go on to the network: refuse it instead.
        try {
            // Building the refusal can throw too, for instance when memory is short, hence the
            // inner try.
            setResourceResponse(environment, args, 403, u"text/plain", "Blocked", false);
        } catch (...) {
        }
    }
    return S_OK;
}

}  // namespace quorva
