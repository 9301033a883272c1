// The host's end of the JSON message channel to the page.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "protocol/page_texts.h"

namespace quorva {

// Sends one message; dropped unless the web view exists, the page is ready and the
// window is not closing.
void postToPage(const nlohmann::json& message);

// Sends {"type": "error", "code": ..., "message": ...}.
void postError(const PageText& text);

// Sends {"type": "status", "code": ..., "message": ...}.
void postStatus(const PageText& text);

// The member's value when it is a JSON string, otherwise empty.
std::string stringMember(const nlohmann::json& message, const char* key);

}  // namespace quorva
