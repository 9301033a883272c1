// Answers to the page's requests, each with its fixed block of security headers.
#pragma once
#include <string>

struct ICoreWebView2Environment;
struct ICoreWebView2WebResourceRequestedEventArgs;

namespace quorva {

// Sets a response built by the environment (none without one): status, "OK" or "Blocked", the headers and
// the body. `fromAppOrigin` (a file of the page bundle) selects the page's policy
// and revalidated caching; every other answer is sandboxed, never stored and readable by
// the app origin only. When no response can be built the request is left as it is.
void setResourceResponse(ICoreWebView2Environment* environment, ICoreWebView2WebResourceRequestedEventArgs* args,
                         int status, const std::u16string& contentType, std::string body,
                         bool fromAppOrigin);

}  // namespace quorva
