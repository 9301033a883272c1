/*
 * Defines the shared state, gives up its web view references, and offers lookups that fall back to
 * an empty record or a default value when nothing usable is stored.
 */
#include "actions/app_state.h"

#include "document/paths.h"
#include "platform/webview2/WebView2.h"

namespace quorva {

AppState app;

AppState::~AppState() { releaseWebView(); }

void releaseWebView() {
    if (app.webView) app.webView->Release();
    // Cleared so that a later call, such as the one from the destructor, does not release the same
    // reference twice.
    app.webView = nullptr;
    if (app.controller) app.controller->Release();
    app.controller = nullptr;
    if (app.environment) app.environment->Release();
    app.environment = nullptr;
}

DocumentRecord& currentDocument() {
    HistoryEntry* entry = app.history.current();
    return entry ? entry->document : app.emptyDocument;
}

bool boolSetting(const char* name, bool defaultValue) {
    if (!app.settings.is_object()) return defaultValue;
    auto member = app.settings.find(name);
    if (member == app.settings.end() || !member->is_boolean()) return defaultValue;
    return member->get<bool>();
}

bool autoReloadActive() {
    const DocumentRecord& document = currentDocument();
    if (document.isWsl) return false;
    if (!boolSetting("autoReload", true)) return false;
    return classifyPath(document.path).kind == PathKind::LocalDrive;
}

}  // namespace quorva
