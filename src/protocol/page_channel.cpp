/*
 * Turns JSON messages into UTF-16 text for the web view, and reads string members out of messages
 * that came from the page.
 */
#include "protocol/page_channel.h"

#include "app/app_state.h"
#include "document/text_encoding.h"
#include "platform/webview2/WebView2.h"

namespace quorva {

void postToPage(const nlohmann::json& message) {
    if (!app.webView || !app.pageReady || app.closing) return;
    // Invalid UTF-8 in a string is replaced instead of making dump throw, so the strict conversion
    // below gets valid input.
    std::string text = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::u16string wide = toWide(text, CP_UTF8, MB_ERR_INVALID_CHARS);
    app.webView->PostWebMessageAsJson(wide.c_str());
}

void postError(const PageText& text) {
    postToPage({{"type", "error"}, {"code", text.code}, {"message", text.text}});
}

void postStatus(const PageText& text) {
    postToPage({{"type", "status"}, {"code", text.code}, {"message", text.text}});
}

std::string stringMember(const nlohmann::json& message, const char* key) {
    if (!message.is_object()) return {};
    auto member = message.find(key);
    // A missing member, a number and null all give the same empty string, so callers cannot tell
    // them from "".
    return member != message.end() && member->is_string() ? member->get<std::string>() : std::string();
}

}  // namespace quorva
