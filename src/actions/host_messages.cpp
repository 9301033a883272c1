/*
 * Builds the page's JSON messages and sends them to the web view. A document message is made in
 * two steps: document() fills in what stays fixed for a record, and showing() later updates the
 * stored message in place with what depends on the moment, so one message serves repeated
 * showings. Sending goes through postToPage, which serialises to UTF-8, converts to UTF-16 and
 * posts the result.
 */
#include "actions/host_messages.h"

#include "actions/app_state.h"
#include "document/navigation_history.h"
#include "document/paths.h"
#include "platform/encoding/text_encoding.h"
#include "platform/webview2/WebView2.h"
#include "resources/origins.h"

namespace quorva {

namespace host_message {

nlohmann::json init(const nlohmann::json& settings, const nlohmann::json& recent) {
    return {{"type", "init"}, {"settings", settings}, {"recent", recent}, {"version", KESTRUNE_VERSION}};
}

nlohmann::json document(const DocumentRecord& record, std::string&& text, std::string&& encoding, bool modified,
                        const std::string& fragment) {
    nlohmann::json message = {
        {"type", "document"},
        {"path", toUtf8(record.path)},
        {"name", toUtf8(fileName(record.path))},
        {"content", std::move(text)},
        {"encoding", std::move(encoding)},
        {"modified", modified},
        {"manualReload", record.isWsl},
    };
    std::u16string imageBase = DOCUMENT_ORIGIN;
    // A WSL document's images are addressed under its snapshot's id, so opening the same file
    // again gives a different base URL.
    if (record.isWsl) {
        message["snapshotId"] = record.snapshot.id;
        imageBase = snapshotBaseUrl(toWide(record.snapshot.id, CP_UTF8, 0));
        if (record.resolvedFolder.empty()) {
            message["resourceWarning"] = page_text::FOLDER_UNCHECKED.text;
            message["resourceWarningCode"] = page_text::FOLDER_UNCHECKED.code;
        }
    }
    message["imageBaseUrl"] = toUtf8(imageBase);
    if (!fragment.empty()) message["fragment"] = fragment;
    return message;
}

nlohmann::json& showing(HistoryEntry& entry, const nlohmann::json& navigation, const nlohmann::json& recent,
                        bool historyNavigation) {
    nlohmann::json& message = entry.document.message;
    message["navigationId"] = std::to_string(entry.navigationId);
    message["navigation"] = navigation;
    message["historyNavigation"] = historyNavigation;
    message["recent"] = recent;
    // A message built by a reload holds true here until a history step sets it to false, which
    // then stays in the stored message.
    if (historyNavigation) message["modified"] = false;
    const snapshot::Snapshot& snapshot = entry.document.snapshot;
    // Until the snapshot is ready these members are left out, not sent as false.
    if (entry.document.isWsl && snapshot.ready) {
        message["resourcesPrepared"] = true;
        message["resourceUnavailable"] = snapshot.unavailable;
        message["resourcesIncomplete"] = snapshot.expired && !snapshot.expiryCounted;
    }
    return message;
}

nlohmann::json navigation(const nlohmann::json& state) {
    nlohmann::json message = state;
    message["type"] = "navigation";
    return message;
}

nlohmann::json resourcesPrepared(const std::string& snapshotId, std::uint64_t unavailable) {
    return {{"type", "resourcesPrepared"}, {"snapshotId", snapshotId}, {"unavailable", unavailable}};
}

nlohmann::json historyAction(bool forward) {
    return {{"type", "action"}, {"action", forward ? "historyForward" : "historyBack"}};
}

nlohmann::json error(const PageText& text) {
    return {{"type", "error"}, {"code", text.code}, {"message", text.text}};
}

nlohmann::json status(const PageText& text) {
    return {{"type", "status"}, {"code", text.code}, {"message", text.text}};
}

}  // namespace host_message

namespace {

// Room for the JSON text of a message: its strings with a little for escapes, and some for
// the rest. Written into room reserved once, a megabyte document's text is not copied to
// fresh memory at every doubling.
std::size_t textSizeHint(const nlohmann::json& message) {
    std::size_t size = 256;
    for (const auto& [key, value] : message.items()) {
        size += key.size() + 8;
        // In whole numbers, {"type": "status"} gives 256 + (4 + 8) + 6 * 17 / 16 = 274. Values
        // that are not strings count a flat 256, so a longer one can still make the text grow.
        if (value.is_string()) size += value.get_ref<const std::string&>().size() * 17 / 16;
        else size += 256;
    }
    return size;
}

std::string serialise(const nlohmann::json& message) {
    std::string text;
    text.reserve(textSizeHint(message));
    // Used directly because dump() returns a string of its own and would bypass the reserved one.
    // The replace handler writes U+FFFD for invalid UTF-8, where the default would throw.
    nlohmann::detail::serializer<nlohmann::json> writer(nlohmann::detail::output_adapter<char>(text), ' ',
                                                        nlohmann::json::error_handler_t::replace);
    // Compact, with non-ASCII characters left as UTF-8: as escapes, Japanese text would grow from
    // three bytes a character to six and outrun the hint.
    writer.dump(message, false, false, 0);
    return text;
}

}  // namespace

void postToPage(const nlohmann::json& message) {
    if (!app.webView || !app.pageReady || app.closing) return;
    std::string text = serialise(message);
    std::u16string wide = toWide(text, CP_UTF8, MB_ERR_INVALID_CHARS);
    app.webView->PostWebMessageAsJson(platform::wide(wide));
}

void postError(const PageText& text) { postToPage(host_message::error(text)); }

void postStatus(const PageText& text) { postToPage(host_message::status(text)); }

}  // namespace quorva
