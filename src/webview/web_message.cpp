/*
 * Turns a raw web message into a call of dispatchPageMessage. webMessage hands control to receive,
 * which checks addresses, size, JSON form and type in that order, so nothing is parsed before the
 * cheaper checks have passed. Messages refused there are dropped silently, except that text that
 * will not parse, like a request that throws, is answered with an error.
 */
#include "webview/web_message.h"

#include <nlohmann/json.hpp>

#include "actions/host_messages.h"
#include "actions/page_requests.h"
#include "platform/encoding/text_encoding.h"
#include "platform/webview2/WebView2.h"
#include "resources/app_page.h"
#include "webview/com_string.h"
#include "webview/dropped_file.h"

namespace quorva {

namespace {

bool fromShownAppPage(ICoreWebView2* webView, ICoreWebView2WebMessageReceivedEventArgs* args) {
    const auto sender = comString([&](LPWSTR* out) { return args->get_Source(out); });
    const auto shown = comString([&](LPWSTR* out) { return webView->get_Source(out); });
    return sender && shown && isAppPageUrl(*sender) && isAppPageUrl(*shown);
}

void receive(ICoreWebView2* webView, ICoreWebView2WebMessageReceivedEventArgs* args) {
    if (!webView || !args || !fromShownAppPage(webView, args)) return;
    std::string text;
    {
        // The UTF-16 copy lives only in this block, so it is gone before parsing builds a third
        // form of the message.
        const auto json = comString([&](LPWSTR* out) { return args->get_WebMessageAsJson(out); });
        if (!json) return;
        text = toUtf8(*json);
    }
    // The size counts UTF-8 bytes, so a Japanese character weighs three; a message of exactly the
    // limit passes.
    if (text.size() > MAX_PAGE_MESSAGE_BYTES) return;

    nlohmann::json message;
    try {
        message = nlohmann::json::parse(text);
    } catch (...) {
        postError(page_text::OPERATION_FAILED);
        return;
    }
    text = std::string();
    if (!message.is_object()) return;
    const auto type = message.find("type");
    if (type == message.end() || !type->is_string()) return;

    try {
        const std::string name = type->get<std::string>();
        // Only a "drop" looks for a file in args; other requests get an empty DroppedFile.
        dispatchPageMessage(name, message, name == "drop" ? droppedFileOf(args) : DroppedFile{});
    } catch (...) {
        postError(page_text::OPERATION_FAILED);
    }
}

}  // namespace

HRESULT webMessage(ICoreWebView2* sender, ICoreWebView2WebMessageReceivedEventArgs* args) {
    try {
        receive(sender, args);
    } catch (...) {
        // A message that cannot even be read is ignored like an untrusted one.
    }
    return S_OK;
}

}  // namespace quorva
