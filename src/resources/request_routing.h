// Every request of the web view ends here: the two private origins are answered from the
// assets folder, the document's folder or its snapshot, everything else is refused unless
// the user allowed remote images, everywhere or from their site.
#pragma once
#include "platform/com.h"

struct ICoreWebView2;
struct ICoreWebView2WebResourceRequestedEventArgs;

namespace quorva {

// The WebResourceRequested handler. Answers synchronously; always S_OK.
HRESULT webResourceRequested(ICoreWebView2* sender, ICoreWebView2WebResourceRequestedEventArgs* args);

}  // namespace quorva
