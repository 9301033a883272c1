/*
 * Passes the host's title, placement, visibility and full-screen wishes to the browser's window as
 * protocol commands, and reports the user's own changes back. The setters note the wanted state in
 * `state` and send it through sendBounds. In the other direction, a page notice or the minimised
 * poll calls queryBounds, and its reply goes to report, which updates the same `state` and tells
 * the host. Both directions share `state`, `stateBeforeMinimize` and `normalBounds`.
 */
#include "platform/webview2/chromium/window_link.h"

#include "platform/webview2/chromium/browser_session.h"
#include "platform/webview2/chromium/json_escape.h"

namespace quorva::platform::chromium {

namespace {

using nlohmann::json;

constexpr unsigned MINIMIZED_POLL_MS = 400;

}  // namespace

// The text is kept before the attempt to send it, so a title set while the page has no isolated
// world yet goes out with a later applyTitle.
void WindowLink::setTitle(const std::u16string& text) {
    title = text;
    applyTitle();
}

void WindowLink::applyTitle() {
    const std::optional<int> world = session.frames().topIsolatedWorld();
    if (!title || !world || session.inactive()) return;
    session.cdp().send(
        "Runtime.evaluate",
        {{"expression", "__host.title(" + jsStringLiteral(*title) + ")"}, {"contextId", *world}},
        session.pageSession());
}

// Goes to the browser, not to a page session. Chromium refuses a rectangle combined with a state
// other than normal, so callers send the two as separate commands.
void WindowLink::sendBounds(const json& bounds) {
    session.cdp().send("Browser.setWindowBounds", {{"windowId", windowId}, {"bounds", bounds}});
}

void WindowLink::setBounds(const Rect& bounds, int showCmd) {
    // Compared before the old rectangle is overwritten, which happens even when headless.
    const bool sameNormal = normalBounds == bounds;
    normalBounds = bounds;
    if (!headed() || session.inactive()) return;
    const json rectangle = {{"left", bounds.left},
                            {"top", bounds.top},
                            {"width", bounds.width()},
                            {"height", bounds.height()}};
    if (showCmd == SW_SHOWMINIMIZED || showCmd == SW_HIDE) {
        // The browser's window cannot be hidden; minimised is the nearest.
        if (state != "minimized") stateBeforeMinimize = state;
        // The check above keeps a second minimise from storing "minimized" as the state to return
        // to.
        state = "minimized";
        sendBounds({{"windowState", "minimized"}});
        return;
    }
    if (showCmd == SW_SHOWMAXIMIZED) {
        if (state == "maximized" && sameNormal) return;
        // Through the normal state, so that restoring later goes to the host's rectangle.
        if (state != "normal") sendBounds({{"windowState", "normal"}});
        // From "minimized" this makes three commands: normal, rectangle, maximized. From "normal"
        // it makes two.
        sendBounds(rectangle);
        sendBounds({{"windowState", "maximized"}});
        state = "maximized";
        return;
    }
    if (state != "normal") sendBounds({{"windowState", "normal"}});
    sendBounds(rectangle);
    state = "normal";
}

void WindowLink::setFullScreen(bool fullScreen) {
    if (!headed() || session.inactive()) return;
    // report ignores a full-screen window, so this assignment is what records it.
    state = fullScreen ? "fullscreen" : "normal";
    sendBounds({{"windowState", state}});
}

// Sends only on a change: a maximised window goes to "minimized" when hidden and back to
// "maximized" when shown. BrowserSession::setVisible has already ruled out an inactive session.
void WindowLink::setVisible(bool visible) {
    if (!headed()) return;
    if (!visible && state != "minimized") {
        stateBeforeMinimize = state;
        state = "minimized";
        sendBounds({{"windowState", "minimized"}});
    } else if (visible && state == "minimized") {
        state = stateBeforeMinimize;
        sendBounds({{"windowState", state}});
    }
}

void WindowLink::pageNotice(char kind) {
    if (!headed()) return;
    if (kind == 'f') {
        postMessage(window, WM_SETFOCUS, 0, 0);
    } else if (kind == 'r' || kind == 'v') {
        // The notice carries no sizes, so the browser is asked for them.
        queryBounds();
    }
}

void WindowLink::queryBounds() {
    if (querying) {
        queryAgain = true;  // resizing sends a burst: one question at a time
        return;
    }
    querying = true;
    // The reply may come after the session is gone, so the callback holds it weakly and finds the
    // link through it.
    std::weak_ptr<BrowserSession> weak = session.weak_from_this();
    session.cdp().send("Browser.getWindowBounds", {{"windowId", windowId}}, {},
                       [weak](const CdpReply& reply) {
                           auto self = weak.lock();
                           if (!self || self->inactive() || !self->windowLink()) return;
                           WindowLink& link = *self->windowLink();
                           // Cleared first, or the repeated query below would return at once. Five
                           // notices during one query thus cost one more query, which sees the
                           // final size.
                           link.querying = false;
                           if (reply.ok) link.report(reply.result.value("bounds", json::object()));
                           if (link.queryAgain) {
                               link.queryAgain = false;
                               link.queryBounds();
                           }
                       });
}

void WindowLink::report(const json& bounds) {
    const std::string seen = bounds.value("windowState", "normal");
    // Full screen is the host's own doing, kept in its own state.
    if (seen == "fullscreen") return;
    if (seen == "minimized") {
        if (state != "minimized") stateBeforeMinimize = state;
        if (!minimizedPoll.active())
            minimizedPoll = runEvery(MINIMIZED_POLL_MS, [this] {
                queryBounds();
                return true;
            });
    } else {
        minimizedPoll.remove();
    }
    // Set before the host is told, so a setBounds made during that call compares with what the
    // browser really shows.
    state = seen;
    const int left = bounds.value("left", 0), top = bounds.value("top", 0);
    // The browser gives a size, Rect wants edges: left 100 and width 800 make right 900.
    const Rect rect{left, top, left + bounds.value("width", 0), top + bounds.value("height", 0)};
    const int showCmd = seen == "minimized"   ? SW_SHOWMINIMIZED
                        : seen == "maximized" ? SW_SHOWMAXIMIZED
                                              : SW_SHOWNORMAL;
    // A maximised or minimised rectangle must not replace the one to restore to.
    if (showCmd == SW_SHOWNORMAL) normalBounds = rect;
    browserWindowResized(window, rect, showCmd);
}

}  // namespace quorva::platform::chromium
