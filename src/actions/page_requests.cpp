/*
 * Turns a page message into an action by looking its type up in a fixed table and calling the
 * handler found there. Quick work runs inside the call, while the open dialog, printing, export
 * and link launches go through postUiTask and run after it has returned. Handlers that need a text
 * field read it with stringMember, so a missing or mistyped field reaches the action as an empty
 * string.
 */
#include "actions/page_requests.h"

#include <memory>
#include <string_view>

#include "actions/clipboard.h"
#include "actions/document_commands.h"
#include "actions/history_stepping.h"
#include "actions/html_export.h"
#include "actions/link_following.h"
#include "actions/page_ready.h"
#include "actions/presentation.h"
#include "actions/printing.h"
#include "actions/resource_preparation.h"
#include "actions/settings_change.h"
#include "actions/ui_task.h"
#include "platform/encoding/text_encoding.h"
#include "platform/shell.h"
#include "resources/external_url.h"

namespace quorva {

namespace {

using nlohmann::json;

void navigate(const json& message) {
    const std::string direction = stringMember(message, "direction");
    // Any other direction, including the empty string of a missing member, does nothing.
    if (direction == "back" || direction == "forward") stepHistory(direction == "forward");
}

void external(const json& message) {
    std::u16string url = toWide(stringMember(message, "url"), CP_UTF8, MB_ERR_INVALID_CHARS);
    // Checked before queuing, so a refused address never becomes a task.
    if (!isAllowedExternalUrl(url)) return;
    // The outcome is not reported.
    postUiTask([url = std::move(url)] { platform::openWebLink(url); });
}

// Moves the content out of the caller's message, which must not be read for its fields afterwards.
void exportLater(json& message) {
    // Shared, so that queuing the task copies no part of a message of up to 40 MiB.
    auto owned = std::make_shared<json>(std::move(message));
    // The captured pointer keeps the message alive until the task has been run or discarded.
    postUiTask([owned] { exportHtml(*owned); });
}

// One row of the table. Captureless lambdas convert to this plain function pointer, which lets the
// table be constexpr.
struct Route {
    std::string_view type;
    void (*handle)(json& message, const DroppedFile& dropped);
};

constexpr Route ROUTES[] = {
    {"ready", [](json&, const DroppedFile&) { onPageReady(); }},
    {"open", [](json&, const DroppedFile&) { postUiTask(showOpenDialog); }},
    {"prepareResources", [](json& message, const DroppedFile&) { prepareResources(message); }},
    {"navigate", [](json& message, const DroppedFile&) { navigate(message); }},
    {"reload", [](json&, const DroppedFile&) { reloadCurrentDocument(); }},
    {"openRecent", [](json& message, const DroppedFile&) { openRecentPath(stringMember(message, "path")); }},
    {"openRelative", [](json& message, const DroppedFile&) { openRelative(stringMember(message, "href")); }},
    {"external", [](json& message, const DroppedFile&) { external(message); }},
    {"copy", [](json& message, const DroppedFile&) { copyToClipboard(stringMember(message, "text")); }},
    {"fullscreen", [](json&, const DroppedFile&) { toggleFullScreen(); }},
    {"print", [](json&, const DroppedFile&) { postUiTask(printPage); }},
    {"exportHtml", [](json& message, const DroppedFile&) { exportLater(message); }},
    {"settings", [](json& message, const DroppedFile&) { acceptSettings(message); }},
    {"drop", [](json&, const DroppedFile& dropped) { openDroppedFile(dropped); }},
};

}  // namespace

void dispatchPageMessage(const std::string& type, json& message, const DroppedFile& dropped) {
    for (const Route& route : ROUTES) {
        // An exact, case-sensitive match; the first one ends the search.
        if (route.type == type) {
            route.handle(message, dropped);
            return;
        }
    }
}

std::string stringMember(const json& message, const char* key) {
    if (!message.is_object()) return {};
    auto member = message.find(key);
    // Nothing is converted: a member holding the number 5 gives an empty string, not "5".
    return member != message.end() && member->is_string() ? member->get<std::string>() : std::string();
}

}  // namespace quorva
