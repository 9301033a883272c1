// The host's main window is the browser's own (headed) window: the host's title, placement
// and full screen go to it, and what the user does to it comes back to the host. Headless
// there is no window to move: placement is only kept, the title still goes to the page.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/webview2/chromium/main_loop.h"
#include "platform/window.h"

namespace quorva::platform::chromium {

class BrowserSession;

class WindowLink final : public BrowserWindow {
public:
    // `windowId` is the browser's window, 0 when headless.
    WindowLink(BrowserSession& session, Window* window, int windowId)
        : session(session), window(window), windowId(windowId) {}

    void setTitle(const std::u16string& title) override;
    void setBounds(const Rect& bounds, int showCmd) override;
    void setFullScreen(bool fullScreen) override;
    // Nothing to do: Chromium draws its title bar from the system theme, and the protocol
    // has no say in it.
    void setDarkTitleBar(bool) override {}

    // The title to a new top document (the host's title wins over the page's own).
    void applyTitle();
    // Controller::put_IsVisible: headed, hidden means minimised.
    void setVisible(bool visible);
    // The page's notice: 'r' resized, 'v' shown or hidden, 'f' focused.
    void pageNotice(char kind);

private:
    bool headed() const { return windowId != 0; }
    void sendBounds(const nlohmann::json& bounds);
    void queryBounds();
    void report(const nlohmann::json& bounds);

    BrowserSession& session;
    Window* window;
    int windowId;
    std::optional<std::u16string> title;
    std::string state = "normal";  // as last asked or seen
    std::string stateBeforeMinimize = "normal";
    std::optional<Rect> normalBounds;
    bool querying = false;
    bool queryAgain = false;
    LoopSource minimizedPoll;  // a minimised page may be frozen: it tells nothing
};

}  // namespace quorva::platform::chromium
