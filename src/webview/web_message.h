// The host's receiving end of the page channel: trust, size and form of each message come
// before its request is carried out.
#pragma once
#include "platform/com.h"

struct ICoreWebView2;
struct ICoreWebView2WebMessageReceivedEventArgs;

namespace quorva {

inline constexpr std::size_t MAX_PAGE_MESSAGE_BYTES = 41'943'040;

// The WebMessageReceived handler. Accepts only JSON objects with a string `type`, sent by
// the app page while the web view shows it; always S_OK.
HRESULT webMessage(ICoreWebView2* sender, ICoreWebView2WebMessageReceivedEventArgs* args);

}  // namespace quorva
