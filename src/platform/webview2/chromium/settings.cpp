/*
 * Stores the host's switches in the session's PageSettings and tells the session about each call.
 * The setters differ only in the member pointer they pass to change, which does the work for all
 * of them.
 */
#include "platform/webview2/chromium/settings.h"

#include "platform/webview2/chromium/browser_session.h"

namespace quorva::platform::chromium {

HRESULT Settings::change(bool PageSettings::*member, BOOL value) {
    // Any nonzero BOOL counts as true. The value must be stored before settingsChanged, which gets
    // no argument and so can learn of it only from the session. It is called even when the value
    // stays the same.
    session->settings.*member = value != FALSE;
    session->settingsChanged();
    return S_OK;
}

HRESULT Settings::put_IsWebMessageEnabled(BOOL value) {
    return change(&PageSettings::webMessage, value);
}
HRESULT Settings::put_AreDefaultScriptDialogsEnabled(BOOL value) {
    return change(&PageSettings::scriptDialogs, value);
}
HRESULT Settings::put_IsStatusBarEnabled(BOOL value) {
    return change(&PageSettings::statusBar, value);
}
HRESULT Settings::put_AreDevToolsEnabled(BOOL value) {
    return change(&PageSettings::devTools, value);
}
HRESULT Settings::put_AreDefaultContextMenusEnabled(BOOL value) {
    return change(&PageSettings::contextMenus, value);
}
HRESULT Settings::put_AreHostObjectsAllowed(BOOL value) {
    return change(&PageSettings::hostObjects, value);
}
HRESULT Settings::put_IsBuiltInErrorPageEnabled(BOOL value) {
    return change(&PageSettings::builtInErrorPage, value);
}
HRESULT Settings::put_AreBrowserAcceleratorKeysEnabled(BOOL value) {
    return change(&PageSettings::browserAccelerators, value);
}

}  // namespace quorva::platform::chromium
