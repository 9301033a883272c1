// Browser events the host acts on: three keys and a crashed browser process. The work is
// left to the window procedure, so no modal loop or page message runs inside the event.
#pragma once
#include "platform/com.h"

struct ICoreWebView2;
struct ICoreWebView2Controller;
struct ICoreWebView2AcceleratorKeyPressedEventArgs;
struct ICoreWebView2ProcessFailedEventArgs;

namespace quorva {

// F11 (also with Alt) toggles full screen; Browser Back and Forward become `action`
// messages for the page. Key-up events and other keys pass. Always S_OK.
HRESULT acceleratorKeyPressed(ICoreWebView2Controller* sender, ICoreWebView2AcceleratorKeyPressedEventArgs* args);

// Whatever failed, the user is told to restart; nothing else happens. Always S_OK.
HRESULT processFailed(ICoreWebView2* sender, ICoreWebView2ProcessFailedEventArgs* args);

}  // namespace quorva
