/*
 * Copies event data out to the host's pointers and stores its cancel decision, which the raiser
 * reads through cancelled() once the handlers have run.
 */
#include "platform/webview2/chromium/event_args.h"

#include "platform/webview2/chromium/co_task_string.h"

namespace quorva::platform::chromium {

HRESULT NavigationStartingArgs::get_Uri(LPWSTR* value) { return copyToCoTaskMemory(uri, value); }

HRESULT NavigationStartingArgs::put_Cancel(BOOL value) {
    // With several handlers the last call wins: a later FALSE undoes an earlier TRUE.
    cancel = value != FALSE;
    return S_OK;
}

HRESULT AcceleratorKeyPressedArgs::get_KeyEventKind(COREWEBVIEW2_KEY_EVENT_KIND* value) {
    if (value == nullptr) return E_POINTER;
    *value = kind;
    return S_OK;
}

HRESULT AcceleratorKeyPressedArgs::get_VirtualKey(UINT* value) {
    if (value == nullptr) return E_POINTER;
    *value = virtualKey;
    return S_OK;
}

}  // namespace quorva::platform::chromium
