// Turns the general-purpose browser into the viewer's display surface: features off, every
// request through the host, the message channel, the guards, then the page.
#pragma once

namespace quorva {

// Called once, with `controller` and `webView` held. Every call is best effort.
void initializeWebView();

}  // namespace quorva
