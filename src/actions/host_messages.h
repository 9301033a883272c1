// Every message the host sends the page, one builder per type, member for member the shapes
// the page accepts (page/src/ui/host-messages.js), and the one way they leave.
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "actions/page_texts.h"

namespace quorva {

struct DocumentRecord;
struct HistoryEntry;

namespace host_message {

// {"type": "init", "settings", "recent", "version"}
nlohmann::json init(const nlohmann::json& settings, const nlohmann::json& recent);

// {"type": "document", "path", "name", "content", "encoding", "modified", "manualReload",
// "imageBaseUrl"}, with "snapshotId" and, without a checked folder, "resourceWarning" and
// its code for a WSL document, and "fragment" when one is given. Stored with the record;
// `showing` completes it each time it is shown.
nlohmann::json document(const DocumentRecord& record, std::string&& text, std::string&& encoding, bool modified,
                        const std::string& fragment);

// Fills in the stored `document` message of the entry for this showing: "navigationId",
// "navigation", "historyNavigation", "recent", and for a prepared WSL snapshot
// "resourcesPrepared", "resourceUnavailable" and "resourcesIncomplete". A step through the
// history is never "modified".
nlohmann::json& showing(HistoryEntry& entry, const nlohmann::json& navigation, const nlohmann::json& recent,
                        bool historyNavigation);

// {"type": "navigation", "canGoBack", "canGoForward"} from the history's navigation state.
nlohmann::json navigation(const nlohmann::json& state);

// {"type": "resourcesPrepared", "snapshotId", "unavailable"}
nlohmann::json resourcesPrepared(const std::string& snapshotId, std::uint64_t unavailable);

// {"type": "action", "action": "historyBack" | "historyForward"}
nlohmann::json historyAction(bool forward);

// {"type": "error" | "status", "code", "message"}
nlohmann::json error(const PageText& text);
nlohmann::json status(const PageText& text);

}  // namespace host_message

// Sends one message; dropped unless the web view exists, the page is ready and the
// window is not closing.
void postToPage(const nlohmann::json& message);

void postError(const PageText& text);
void postStatus(const PageText& text);

}  // namespace quorva
