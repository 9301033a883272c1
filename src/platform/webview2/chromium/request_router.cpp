/*
 * Answers requests the browser has paused, over the session's DevTools connection. onRequestPaused
 * takes the id and hands over to route, which goes through its checks in order: inactive session,
 * foreign frame, navigation event, resource filters. The first that decides sends a failure or the
 * host's response, and a request none of them claims is continued unchanged. Event handlers run in
 * the middle of this, so the session is tested again after each raise.
 */
#include "platform/webview2/chromium/request_router.h"

#include <map>
#include <memory>
#include <optional>

#include "platform/encoding/text_encoding.h"
#include "platform/webview2/chromium/browser_session.h"
#include "platform/webview2/chromium/event_args.h"
#include "platform/webview2/chromium/json_fields.h"
#include "platform/webview2/chromium/web_resource.h"

namespace quorva::platform::chromium {

namespace {

using nlohmann::json;

// The host's stream, all of it, as the body, going to the pipe from where it lies. The host
// makes its bodies with the memory streams of the platform layer; any other is refused.
std::optional<BinaryBody> bodyOf(IStream* stream) {
    // No stream means an empty body with nothing to keep alive, not a refusal.
    if (stream == nullptr) return BinaryBody{"body", {}, nullptr};
    const auto bytes = memoryStreamBytes(stream);
    if (!bytes) return std::nullopt;
    // This reference belongs to the shared_ptr below, whose deleter releases it, so the stream
    // stays alive for as long as the body is held.
    stream->AddRef();
    return BinaryBody{"body", *bytes, std::shared_ptr<IStream>(stream, [](IStream* s) { s->Release(); })};
}

}  // namespace

void RequestRouter::onRequestPaused(const json& params) {
    const std::string requestId = stringField(params, "requestId");
    // Without an id there is nothing to address an answer to.
    if (requestId.empty()) return;
    try {
        route(requestId, params);
    } catch (...) {
        // An exception on the way, from a handler or from malformed fields, ends as a failed load
        // and does not reach the caller.
        failRequest(requestId, "Failed");
    }
}

void RequestRouter::route(const std::string& requestId, const json& params) {
    if (session.inactive()) return failRequest(requestId, "Aborted");
    const json request = params.value("request", json::object());
    // The protocol reports the fragment apart from the URL; handlers and filters get the two
    // joined.
    const std::u16string uri =
        toWide(stringField(request, "url") + stringField(request, "urlFragment"), CP_UTF8, 0);
    const std::string resourceType = stringField(params, "resourceType");
    const std::string frameId = stringField(params, "frameId");
    const COREWEBVIEW2_WEB_RESOURCE_CONTEXT context = resourceContextOf(resourceType);

    if (resourceType == "Document") {
        // Tested before the event is raised, so the host never hears of a foreign frame's
        // navigation.
        if (foreignFrames.contains(frameId)) return failRequest(requestId, "Aborted");
        // The main frame's id equals the page's target id; a document in another frame raises the
        // frame event instead.
        const bool topLevel = frameId == session.pageTarget();
        auto args = ComRef<NavigationStartingArgs>::adopt(new NavigationStartingArgs(uri));
        (topLevel ? session.events.navigationStarting : session.events.frameNavigationStarting)
            .raise(session.webViewSender, args.get());
        // A handler can cancel the navigation or shut the session down; both must stop the request
        // before it reaches the filters.
        if (args->cancelled() || session.inactive()) return failRequest(requestId, "Aborted");
    }

    // With no handler or no matching filter, the header map and COM objects are not built at all.
    if (!session.events.webResourceRequested.empty() &&
        anyFilterMatches(session.filters, uri, context)) {
        std::map<std::string, std::string> headers;
        if (const auto found = request.find("headers");
            found != request.end() && found->is_object())
            for (const auto& [name, value] : found->items())
                if (value.is_string()) headers[name] = value.get<std::string>();
        auto webRequest = ComRef<WebResourceRequest>::adopt(new WebResourceRequest(
            uri, toWide(stringField(request, "method"), CP_UTF8, 0), std::move(headers)));
        auto args = ComRef<WebResourceRequestedArgs>::adopt(
            new WebResourceRequestedArgs(webRequest, context));
        session.events.webResourceRequested.raise(session.webViewSender, args.get());
        if (session.inactive()) return failRequest(requestId, "Aborted");
        // The response is read as soon as the handlers return; if none was set, the request goes
        // on to the network.
        if (args->response()) return fulfill(requestId, *args->response().get());
    }
    continueRequest(requestId);
}

void RequestRouter::continueRequest(const std::string& requestId) {
    session.cdp().send("Fetch.continueRequest", {{"requestId", requestId}});
}

void RequestRouter::failRequest(const std::string& requestId, const char* reason) {
    session.cdp().send("Fetch.failRequest", {{"requestId", requestId}, {"errorReason", reason}});
}

void RequestRouter::fulfill(const std::string& requestId, const WebResourceResponse& response) {
    json headers = json::array();
    for (const HttpHeader& header : response.headers)
        headers.push_back({{"name", header.name}, {"value", header.value}});
    json params = {
        {"requestId", requestId}, {"responseCode", response.status}, {"responseHeaders", headers}};
    // An unsuitable reason phrase is left out and the response is still sent with its status code.
    if (!response.reason.empty() && isValidReasonPhrase(response.reason))
        params["responsePhrase"] = response.reason;
    // Refused (a header the browser will not take, a body too big for the pipe or unreadable):
    // the page sees a failed load instead of a request that never ends.
    auto body = bodyOf(response.content.get());
    if (!body) return failRequest(requestId, "Failed");
    // The callback holds the connection weakly and captures no router or session, so a late reply
    // can arrive after they are gone.
    std::weak_ptr<CdpConnection> pipe = session.connectionHandle();
    session.cdp().sendWithBinary(
        "Fetch.fulfillRequest", params, std::move(*body),
        [pipe, requestId](const CdpReply& reply) {
            // The request is still paused after a refused fulfil, so it needs a failure as its
            // answer; on a closed connection there is no one left to tell.
            if (reply.ok || reply.error == "closed") return;
            if (auto connection = pipe.lock())
                connection->send("Fetch.failRequest",
                                 {{"requestId", requestId}, {"errorReason", "Failed"}});
        });
}

}  // namespace quorva::platform::chromium
