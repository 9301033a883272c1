// One browser and its one page: the state every interface object of an environment shares.
// It starts and ends the browser, attaches to the page, wires the protocol's events to the
// parts that handle them and raises the host's events. UI thread only.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/webview2/WebView2.h"
#include "platform/webview2/chromium/cdp_connection.h"
#include "platform/webview2/chromium/frame_tracker.h"
#include "platform/webview2/chromium/handler_list.h"
#include "platform/webview2/chromium/page_script.h"
#include "platform/webview2/chromium/resource_filter.h"
#include "platform/window.h"

namespace quorva::platform::chromium {

class BrowserProcess;
class RequestRouter;
class MessageInbox;
class MessageOutbox;
class ProfileSlot;
class WindowLink;

// The switches of ICoreWebView2Settings(3), as the host left them.
struct PageSettings {
    bool webMessage = true;
    bool scriptDialogs = true;
    bool statusBar = true;
    bool devTools = true;
    bool contextMenus = true;
    bool hostObjects = true;
    bool builtInErrorPage = true;
    bool browserAccelerators = true;
};

struct WebViewEvents {
    HandlerList<ICoreWebView2NavigationStartingEventHandler> navigationStarting;
    HandlerList<ICoreWebView2NavigationStartingEventHandler> frameNavigationStarting;
    HandlerList<ICoreWebView2WebResourceRequestedEventHandler> webResourceRequested;
    HandlerList<ICoreWebView2WebMessageReceivedEventHandler> webMessageReceived;
    HandlerList<ICoreWebView2NewWindowRequestedEventHandler> newWindowRequested;
    HandlerList<ICoreWebView2DownloadStartingEventHandler> downloadStarting;
    HandlerList<ICoreWebView2ProcessFailedEventHandler> processFailed;
    HandlerList<ICoreWebView2AcceleratorKeyPressedEventHandler> acceleratorKeyPressed;
    void clear();
};

class BrowserSession : public std::enable_shared_from_this<BrowserSession> {
public:
    struct Launch {
        std::string executable;
        std::shared_ptr<ProfileSlot> profile;  // held until the session goes
        bool headless = true;
        std::string additionalArguments;
    };

    // Starts the browser. Null (with `result`) when it cannot be started; otherwise `ready`
    // runs later from the loop: S_OK once the browser answers with interception on, or a
    // failure when it dies or hangs first.
    static std::shared_ptr<BrowserSession> start(const Launch& launch,
                                                 std::function<void(HRESULT)> ready,
                                                 HRESULT& result);
    ~BrowserSession();

    // Attaches to the page, installs the scripts and guards and takes over `window`; `done`
    // runs from the loop. Once per session.
    void attachPage(Window* window, std::function<void(HRESULT)> done);

    // Controller::Close: the browser ends and nothing is raised any more.
    void close();
    // The library is being unloaded: let go of the window and the pipes at once.
    void abandon();
    // Closed, or the browser is gone: nothing is raised any more.
    bool inactive() const { return closed || browserGone; }

    // ICoreWebView2 and its versions.
    HRESULT navigate(std::u16string_view uri);
    std::u16string source() const;
    HRESULT postWebMessage(std::u16string_view json);
    HRESULT executeScript(std::u16string_view script,
                          ComRef<ICoreWebView2ExecuteScriptCompletedHandler> handler);
    HRESULT trySuspend(ComRef<ICoreWebView2TrySuspendCompletedHandler> handler);
    HRESULT resume();
    HRESULT showPrintUi();
    void addResourceFilter(ResourceFilter filter) { filters.push_back(std::move(filter)); }
    // After a settings switch changed.
    void settingsChanged();

    // ICoreWebView2Controller.
    void setVisible(bool visible);
    void moveFocus();

    PageSettings settings;
    WebViewEvents events;
    std::vector<ResourceFilter> filters;
    // The objects that are the senders of events; each clears itself when it goes.
    ICoreWebView2* webViewSender = nullptr;
    ICoreWebView2Controller* controllerSender = nullptr;

    // For the parts.
    CdpConnection& cdp() { return *connection; }
    const std::string& pageSession() const { return pageSessionId; }
    // The page target's id, which is also its main frame's.
    const std::string& pageTarget() const { return pageTargetId; }
    std::weak_ptr<CdpConnection> connectionHandle() const { return connection; }
    FrameTracker& frames() { return *frameTracker; }
    const PageScriptNames& scriptNames() const { return names; }
    const ProfileSlot& profile() const { return *launch.profile; }
    bool headless() const { return launch.headless; }
    Window* hostWindow() const { return window; }
    WindowLink* windowLink() { return link.get(); }
    MessageOutbox& outbox() { return *messageOutbox; }
    MessageInbox& inbox() { return *messageInbox; }
    void raiseAcceleratorKey(COREWEBVIEW2_KEY_EVENT_KIND kind, UINT virtualKey);
    // The page (or the whole browser) failed; raised once per failure.
    void raiseProcessFailed();

private:
    explicit BrowserSession(Launch launch);
    void startHandshake(std::function<void(HRESULT)> ready);
    void subscribeBrowserEvents();
    void subscribePageEvents();
    void onBrowserGone();
    void onTargetCreated(const nlohmann::json& info);
    void onPageGone();
    void onMainFrameNavigated(const nlohmann::json& frame);
    void onMainFrameLoaded();
    void onDialog(const nlohmann::json& params);
    void onDownload(const nlohmann::json& params);
    void denyPermissions(const std::string& origin);
    void flushScripts();
    void stopRaising();
    void endBrowser(bool askFirst);

    Launch launch;
    PageScriptNames names;
    std::shared_ptr<BrowserProcess> process;
    std::shared_ptr<CdpConnection> connection;
    std::unique_ptr<FrameTracker> frameTracker;
    std::unique_ptr<RequestRouter> router;
    std::unique_ptr<MessageInbox> messageInbox;
    std::unique_ptr<MessageOutbox> messageOutbox;
    std::unique_ptr<WindowLink> link;
    std::string pageTargetId;
    std::string pageSessionId;
    Window* window = nullptr;
    int windowId = 0;
    std::vector<std::string> mainScriptIds;  // registered; the newest is the one that counts
    unsigned scriptGeneration = 0;
    bool scriptsDirty = false;
    ScriptSwitches registeredSwitches;
    std::vector<std::string> deniedOrigins;
    bool closed = false;
    bool browserGone = false;
    bool pageGone = false;
    bool failureReported = false;
    bool historyReset = false;
    bool focusEmulated = false;
};

// Every session still alive is abandoned: the library is being unloaded.
void abandonAllSessions();

}  // namespace quorva::platform::chromium
