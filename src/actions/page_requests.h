// Page requests by type: each is carried out inline, or queued as a UI task when it opens
// a modal window or starts another program.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "actions/dropped_file.h"

namespace quorva {

// Hands the parsed message to the handler of its type; a type not in the table is ignored.
// Exceptions of the handlers reach the caller. The message may be moved from. `dropped`
// counts only for a "drop".
void dispatchPageMessage(const std::string& type, nlohmann::json& message, const DroppedFile& dropped);

// The member's value when it is a JSON string, otherwise empty.
std::string stringMember(const nlohmann::json& message, const char* key);

}  // namespace quorva
