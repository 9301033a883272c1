/*
 * Looks up the type of a page message in a fixed table and runs the handler found there. Handlers
 * take their arguments from the JSON through stringMember, so a missing or non-string member
 * reaches them as an empty string. Work that is queued owns its data, because the message and args
 * belong to the caller and may be gone when the task runs.
 */
#include "protocol/dispatcher.h"

#include <memory>
#include <string_view>

#include "app/presentation.h"
#include "app/ui_task.h"
#include "document/history_navigation.h"
#include "document/link_following.h"
#include "document/text_encoding.h"
#include "protocol/external_link.h"
#include "protocol/html_export.h"
#include "protocol/page_channel.h"
#include "protocol/page_commands.h"
#include "protocol/page_ready.h"
#include "protocol/settings_request.h"
#include "resources/resource_preparation.h"

namespace quorva {

namespace {

using nlohmann::json;
using Args = ICoreWebView2WebMessageReceivedEventArgs;

void navigate(const json& message) {
    const std::string direction = stringMember(message, "direction");
    // An unknown or missing direction does nothing; without this test it would count as a step
    // back, since just "forward" gives true.
    if (direction == "back" || direction == "forward") stepHistory(direction == "forward");
}

void external(const json& message) {
    std::u16string url = toWide(stringMember(message, "url"), CP_UTF8, MB_ERR_INVALID_CHARS);
    // The address is tested before the task is queued, and the tested string itself moves into the
    // task, so what opens is what passed.
    if (!isAllowedExternalUrl(url)) return;
    postUiTask([url = std::move(url)] { openExternal(url); });
}

void exportLater(json& message) {
    // Shared, so that queuing the task copies no part of a message of up to 40 MiB.
    auto owned = std::make_shared<json>(std::move(message));
    // The captured pointer keeps the JSON alive until the task is done with it, long after the
    // dispatcher has returned.
    postUiTask([owned] { exportHtml(*owned); });
}

struct Route {
    std::string_view type;
    // A plain function pointer, so the lambdas in the table can capture nothing and get all they
    // need from these two parameters.
    void (*handle)(json& message, Args* args);
};

constexpr Route ROUTES[] = {
    {"ready", [](json&, Args*) { onPageReady(); }},
    {"open", [](json&, Args*) { postUiTask(showOpenDialog); }},
    {"prepareResources", [](json& message, Args*) { prepareResources(message); }},
    {"navigate", [](json& message, Args*) { navigate(message); }},
    {"reload", [](json&, Args*) { reloadCurrentDocument(); }},
    {"openRecent", [](json& message, Args*) { openRecentPath(stringMember(message, "path")); }},
    {"openRelative", [](json& message, Args*) { openRelative(stringMember(message, "href")); }},
    {"external", [](json& message, Args*) { external(message); }},
    {"copy", [](json& message, Args*) { copyToClipboard(stringMember(message, "text")); }},
    {"fullscreen", [](json&, Args*) { toggleFullScreen(); }},
    {"print", [](json&, Args*) { postUiTask(printPage); }},
    {"exportHtml", [](json& message, Args*) { exportLater(message); }},
    {"settings", [](json& message, Args*) { acceptSettings(message); }},
    {"drop", [](json&, Args* args) { openDroppedFile(args); }},
};

}  // namespace

void dispatchPageMessage(const std::string& type, json& message, Args* args) {
    for (const Route& route : ROUTES) {
        if (route.type == type) {
            route.handle(message, args);
            return;
        }
    }
}

}  // namespace quorva
