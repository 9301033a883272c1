// The web view's side of its requests: each is read into a plain request, answered by the
// host, and the answer set as the response.
#pragma once
#include "platform/com.h"

struct ICoreWebView2Environment;
struct ICoreWebView2WebResourceRequestedEventArgs;

namespace quorva {

// The WebResourceRequested handler, with the environment that builds the responses.
// Answers synchronously; always S_OK.
HRESULT webResourceRequested(ICoreWebView2Environment* environment, ICoreWebView2WebResourceRequestedEventArgs* args);

}  // namespace quorva
