// Page requests by type: each is carried out inline, or queued as a UI task when it opens
// a modal window or starts another program.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

struct ICoreWebView2WebMessageReceivedEventArgs;

namespace quorva {

// Hands the parsed message to the handler of its type; a type not in the table is ignored.
// Exceptions of the handlers reach the caller. The message may be moved from.
void dispatchPageMessage(const std::string& type, nlohmann::json& message,
                         ICoreWebView2WebMessageReceivedEventArgs* args);

}  // namespace quorva
