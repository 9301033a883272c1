// The operations of ICoreWebView2 and its versions on the page.
#include "platform/webview2/chromium/browser_session.h"

#include "platform/encoding/text_encoding.h"
#include "platform/webview2/chromium/hresults.h"
#include "platform/webview2/chromium/json_fields.h"
#include "platform/webview2/chromium/message_outbox.h"
#include "platform/webview2/chromium/window_link.h"

namespace quorva::platform::chromium {

namespace {

using nlohmann::json;

// scheme://host[:port] of an http(s) URL; empty for anything else.
std::string originOf(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) return {};
    const std::string name = url.substr(0, scheme);
    if (name != "https" && name != "http") return {};
    const std::size_t end = url.find_first_of("/?#", scheme + 3);
    return url.substr(0, end);
}

}  // namespace

HRESULT BrowserSession::navigate(std::u16string_view uri) {
    if (inactive() || pageSessionId.empty()) return INVALID_STATE;
    if (uri.empty()) return E_INVALIDARG;
    const std::string url = toUtf8(uri);
    flushScripts();
    denyPermissions(originOf(url));
    connection->send("Page.navigate", {{"url", url}}, pageSessionId);
    return S_OK;
}

std::u16string BrowserSession::source() const {
    // The start page is this runtime's own: to the host, nothing has been shown yet.
    if (!frameTracker || !historyReset) return u"about:blank";
    return toWide(frameTracker->topUrl(), CP_UTF8, 0);
}

HRESULT BrowserSession::postWebMessage(std::u16string_view json) {
    if (inactive() || !messageOutbox) return INVALID_STATE;
    if (!settings.webMessage) return ACCESS_DENIED;
    return messageOutbox->post(json);
}

HRESULT BrowserSession::executeScript(std::u16string_view script,
                                      ComRef<ICoreWebView2ExecuteScriptCompletedHandler> handler) {
    if (inactive() || pageSessionId.empty()) return INVALID_STATE;
    std::weak_ptr<BrowserSession> weak = weak_from_this();
    connection->send(
        "Runtime.evaluate",
        {{"expression", toUtf8(script)}, {"returnByValue", true}, {"awaitPromise", false}},
        pageSessionId, [weak, handler](const CdpReply& reply) {
            auto self = weak.lock();
            if (!handler || !self || self->inactive()) return;
            if (!reply.ok) {
                handler->Invoke(E_FAIL, u"null");
                return;
            }
            std::u16string result = u"null";
            const json value = reply.result.value("result", json::object());
            if (!reply.result.contains("exceptionDetails"))
                if (const auto found = value.find("value"); found != value.end())
                    result =
                        toWide(found->dump(-1, ' ', false, json::error_handler_t::replace), CP_UTF8, 0);
            handler->Invoke(S_OK, result.c_str());
        });
    return S_OK;
}

HRESULT BrowserSession::trySuspend(ComRef<ICoreWebView2TrySuspendCompletedHandler> handler) {
    if (inactive() || pageSessionId.empty()) return INVALID_STATE;
    std::weak_ptr<BrowserSession> weak = weak_from_this();
    connection->send("Page.setWebLifecycleState", {{"state", "frozen"}}, pageSessionId,
                     [weak, handler](const CdpReply& reply) {
                         auto self = weak.lock();
                         if (handler && self && !self->inactive())
                             handler->Invoke(S_OK, reply.ok ? TRUE : FALSE);
                     });
    return S_OK;
}

HRESULT BrowserSession::resume() {
    if (inactive() || pageSessionId.empty()) return INVALID_STATE;
    connection->send("Page.setWebLifecycleState", {{"state", "active"}}, pageSessionId);
    return S_OK;
}

HRESULT BrowserSession::showPrintUi() {
    if (inactive() || pageSessionId.empty()) return INVALID_STATE;
    // Headed, the call returns once the print preview closes; nothing waits for it here.
    connection->send("Runtime.evaluate", {{"expression", "window.print()"}}, pageSessionId);
    return S_OK;
}

void BrowserSession::settingsChanged() {
    const ScriptSwitches switches{settings.webMessage, settings.devTools, settings.contextMenus,
                                  settings.browserAccelerators};
    if (switches == registeredSwitches) return;
    registeredSwitches = switches;
    if (pageSessionId.empty() || inactive()) return;  // attachPage registers them as they are
    // A host sets several switches in a row: one new script for all of them.
    if (scriptsDirty) return;
    scriptsDirty = true;
    std::weak_ptr<BrowserSession> weak = weak_from_this();
    runSoon([weak] {
        if (auto self = weak.lock()) self->flushScripts();
    });
}

// The next documents get a script with the switches as they are now; the current one is
// told. Commands run in order, so a navigation sent after this sees the new script alone.
void BrowserSession::flushScripts() {
    if (!scriptsDirty || inactive()) return;
    scriptsDirty = false;
    for (const std::string& id : mainScriptIds)
        connection->send("Page.removeScriptToEvaluateOnNewDocument", {{"identifier", id}},
                         pageSessionId);
    mainScriptIds.clear();
    const unsigned generation = ++scriptGeneration;
    std::weak_ptr<BrowserSession> weak = weak_from_this();
    connection->send("Page.addScriptToEvaluateOnNewDocument",
                     {{"source", mainWorldScript(names, registeredSwitches, !headless())}},
                     pageSessionId, [weak, generation](const CdpReply& reply) {
                         auto self = weak.lock();
                         if (!self || !reply.ok) return;
                         const std::string id = stringField(reply.result, "identifier");
                         if (generation == self->scriptGeneration)
                             self->mainScriptIds.push_back(id);
                         else  // overtaken by a newer registration while on its way
                             self->cdp().send("Page.removeScriptToEvaluateOnNewDocument",
                                              {{"identifier", id}}, self->pageSessionId);
                     });
    if (const auto world = frameTracker->topIsolatedWorld()) {
        const json switches = {{"devTools", registeredSwitches.devTools},
                               {"contextMenus", registeredSwitches.contextMenus},
                               {"browserAccelerators", registeredSwitches.browserAccelerators}};
        connection->send(
            "Runtime.evaluate",
            {{"expression", "__host.switches(" + switches.dump() + ")"}, {"contextId", *world}},
            pageSessionId);
    }
}

void BrowserSession::setVisible(bool visible) {
    if (link && !inactive()) link->setVisible(visible);
}

void BrowserSession::moveFocus() {
    // Headed, the browser's window is the host's: focusing it focuses the page already.
    if (!headless() || focusEmulated || inactive() || pageSessionId.empty()) return;
    focusEmulated = true;
    connection->send("Emulation.setFocusEmulationEnabled", {{"enabled", true}}, pageSessionId);
}

}  // namespace quorva::platform::chromium
