/*
 * Runs one browser and its one page over a DevTools connection, from launch to the end of the
 * process. start() launches the process, opens the connection and begins the handshake;
 * attachPage() then joins the page, builds the parts that serve it and counts the setup replies
 * down to one completion. Callbacks hold the session weakly, so a reply or event that arrives
 * after it has gone does nothing. Ending moves the process and the connection into a timer that
 * does not need the session any more.
 */
#include "platform/webview2/chromium/browser_session.h"

#include <unistd.h>

#include <set>

#include "platform/webview2/chromium/browser_launch.h"
#include "platform/webview2/chromium/browser_process.h"
#include "platform/webview2/chromium/hresults.h"
#include "platform/webview2/chromium/json_fields.h"
#include "platform/webview2/chromium/message_inbox.h"
#include "platform/webview2/chromium/message_outbox.h"
#include "platform/webview2/chromium/no_destructor.h"
#include "platform/webview2/chromium/profile_slot.h"
#include "platform/webview2/chromium/request_router.h"
#include "platform/webview2/chromium/window_link.h"

namespace quorva::platform::chromium {

namespace {

using nlohmann::json;

// The whole handshake must finish within this time, or its completion gets TIMED_OUT.
constexpr unsigned START_TIMEOUT_MS = 30000;
// Counted from endBrowser, which polls every 25 ms: about 120 polls before the browser is killed.
constexpr auto END_GRACE = std::chrono::milliseconds(3000);

// Holds plain pointers and owns nothing: the constructor inserts, the destructor erases, and
// abandonAllSessions walks what is left.
std::set<BrowserSession*>& liveSessions() {
    static NoDestructor<std::set<BrowserSession*>> sessions;  // outlives every static destructor
    return sessions.get();
}

}  // namespace

// A handler list added to the struct must be cleared here too, or its handlers would stay
// registered after stopRaising.
void WebViewEvents::clear() {
    navigationStarting.clear();
    frameNavigationStarting.clear();
    webResourceRequested.clear();
    webMessageReceived.clear();
    newWindowRequested.clear();
    downloadStarting.clear();
    processFailed.clear();
    acceleratorKeyPressed.clear();
}

// The names are drawn once per session. The binding, the isolated world, the frame tracker and
// both page scripts use the same ones, so they must not change later.
BrowserSession::BrowserSession(Launch launch)
    : launch(std::move(launch)), names(PageScriptNames::random()) {
    liveSessions().insert(this);
}

// Leaves the set first, then closes. This works without a living shared_ptr because endBrowser's
// timer captures the process and the connection, not the session. After close() or abandon() the
// second step does nothing.
BrowserSession::~BrowserSession() {
    liveSessions().erase(this);
    close();
}

// When the launch fails, `ready` is dropped without being called and `result` alone carries the
// error.
std::shared_ptr<BrowserSession> BrowserSession::start(const Launch& launch,
                                                      std::function<void(HRESULT)> ready,
                                                      HRESULT& result) {
    // The constructor is private, so make_shared cannot reach it. A shared_ptr must own the
    // session before startHandshake, which calls weak_from_this().
    std::shared_ptr<BrowserSession> session(new BrowserSession(launch));
    BrowserLaunch arguments{launch.executable, launch.profile->profile(), launch.headless,
                            geteuid() == 0, launch.additionalArguments};
    BrowserProcess::Pipes pipes;
    int error = 0;
    std::vector<std::string> inherited;
    for (char** entry = environ; *entry != nullptr; ++entry) inherited.emplace_back(*entry);
    std::unique_ptr<BrowserProcess> process = BrowserProcess::launch(
        browserArguments(arguments), browserEnvironment(inherited, launch.profile->browserHome()),
        launch.profile->lock(), pipes, error);
    if (!process) {
        result = fromWin32(static_cast<unsigned>(error));
        return nullptr;
    }
    // Becomes a shared_ptr here, so that endBrowser's timer can keep the process after the session
    // lets go of it.
    session->process = std::move(process);
    session->connection = CdpConnection::open(pipes.toBrowser, pipes.fromBrowser);
    // Must exist before the handshake subscribes: the Fetch.requestPaused handler uses the router
    // without a null check.
    session->router = std::make_unique<RequestRouter>(*session);
    session->startHandshake(std::move(ready));
    result = S_OK;
    return session;
}

// Sends Browser.getVersion first and the rest only once that is answered. Discovery and
// Fetch.enable then take `waiting` from 2 to 0, and the second reply reports S_OK if the page
// target is known. If it is not, the completion is left to the timeout or to a closing pipe.
void BrowserSession::startHandshake(std::function<void(HRESULT)> ready) {
    struct Handshake {
        std::function<void(HRESULT)> ready;
        LoopSource timeout;
        int waiting = 2;  // discovery and interception
        bool finished = false;
    };
    auto handshake = std::make_shared<Handshake>();
    handshake->ready = std::move(ready);
    std::weak_ptr<BrowserSession> weak = weak_from_this();
    // Runs once: the environment's completion.
    auto finish = [weak, handshake](HRESULT result) {
        // The timeout, a closed pipe and a failed reply can each get here; the first one decides
        // the result.
        if (handshake->finished) return;
        handshake->finished = true;
        handshake->timeout.remove();
        auto self = weak.lock();
        if (FAILED(result) && self) {
            // Set before the host hears of the failure, so that inactive() is already true inside
            // `ready`. Browser.close is not sent, as this browser has died, hung or refused a
            // command.
            self->browserGone = true;
            self->endBrowser(false);
        }
        // Moved out so that the handshake no longer holds the host's callback once it has run.
        const auto ready = std::move(handshake->ready);
        ready(result);
    };
    handshake->timeout = runAfter(START_TIMEOUT_MS, [finish] { finish(TIMED_OUT); });
    // During the handshake a closed pipe fails `ready`. Afterwards finish() does nothing and
    // onBrowserGone() alone handles the loss.
    connection->onClosed([weak, finish] {
        finish(BROWSER_EXITED);
        if (auto self = weak.lock()) self->onBrowserGone();
    });
    // Comes before the first command, because discovery sends its targetCreated events ahead of
    // its reply.
    subscribeBrowserEvents();

    auto step = [weak, handshake, finish](const CdpReply& reply) {
        auto self = weak.lock();
        if (!self) return;
        if (!reply.ok) return finish(BROWSER_EXITED);
        if (--handshake->waiting == 0 && !self->pageTargetId.empty()) finish(S_OK);
    };
    connection->send("Browser.getVersion", json::object(), {},
                     [weak, step, handshake, finish](const CdpReply& reply) {
                         auto self = weak.lock();
                         if (!self) return;
                         if (!reply.ok) return finish(BROWSER_EXITED);
                         CdpConnection& cdp = self->cdp();
                         // Discovery reports the targets that exist (the page among them) before it
                         // answers.
                         cdp.send("Target.setDiscoverTargets", {{"discover", true}}, {},
                                  [weak, step, finish](const CdpReply& done) {
                                      // If discovery answered without bringing a page, the target
                                      // list is requested and each entry goes through
                                      // onTargetCreated as an event would. Otherwise, or on
                                      // failure, the reply counts at once.
                                      auto self = weak.lock();
                                      if (!self || !done.ok || !self->pageTargetId.empty())
                                          return step(done);
                                      self->cdp().send(
                                          "Target.getTargets", json::object(), {},
                                          [weak, step](const CdpReply& targets) {
                                              if (auto self = weak.lock(); self && targets.ok)
                                                  for (const json& info : targets.result.value(
                                                           "targetInfos", json::array()))
                                                      self->onTargetCreated(info);
                                              step(targets);
                                          });
                                  });
                         // At the browser's level, so that popups and every frame are covered too.
                         cdp.send("Fetch.enable",
                                  {{"patterns", json::array({{{"urlPattern", "*"}}})}}, {}, step);
                         // Downloads are refused but still announced: without eventsEnabled no
                         // Browser.downloadWillBegin would reach onDownload. The reply is not
                         // awaited.
                         cdp.send("Browser.setDownloadBehavior",
                                  {{"behavior", "deny"}, {"eventsEnabled", true}});
                         self->denyPermissions({});
                     });
}

// The empty session id subscribes at the browser's level. Handlers are plain function pointers, so
// they capture nothing and reach the session through the reference they are given.
void BrowserSession::subscribeBrowserEvents() {
    std::weak_ptr<BrowserSession> weak = weak_from_this();
    const auto on = [&](const char* method, void (*handle)(BrowserSession&, const json&)) {
        connection->subscribe(method, {}, [weak, handle](const json& params, const std::string&) {
            if (auto self = weak.lock()) handle(*self, params);
        });
    };
    on("Fetch.requestPaused",
       [](BrowserSession& s, const json& p) { s.router->onRequestPaused(p); });
    on("Target.targetCreated", [](BrowserSession& s, const json& p) {
        s.onTargetCreated(p.value("targetInfo", json::object()));
    });
    on("Target.targetDestroyed", [](BrowserSession& s, const json& p) {
        // The check for an empty id keeps this from acting before a page is known.
        if (!s.pageTargetId.empty() && stringField(p, "targetId") == s.pageTargetId) s.onPageGone();
    });
    on("Target.detachedFromTarget", [](BrowserSession& s, const json& p) {
        if (!s.pageSessionId.empty() && stringField(p, "sessionId") == s.pageSessionId)
            s.onPageGone();
    });
    on("Target.targetCrashed", [](BrowserSession& s, const json& p) {
        if (stringField(p, "targetId") == s.pageTargetId) s.raiseProcessFailed();
    });
    on("Browser.downloadWillBegin", [](BrowserSession& s, const json& p) { s.onDownload(p); });
}

// Refused with INVALID_STATE when the session is inactive or an attach was already begun. The
// frame tracker is created before the command is sent, so a second call fails even while the first
// still waits for its reply.
void BrowserSession::attachPage(Window* hostWindow, std::function<void(HRESULT)> done) {
    if (inactive() || !pageSessionId.empty() || frameTracker) {
        // Goes through the loop, so that `done` does not run inside the caller's own call.
        runSoon([done = std::move(done)] { done(INVALID_STATE); });
        return;
    }
    frameTracker = std::make_unique<FrameTracker>(pageTargetId, names.world);
    std::weak_ptr<BrowserSession> weak = weak_from_this();
    // With `flatten`, the page's messages share this connection and are told apart by their
    // session id, which is why page commands and subscriptions carry it.
    connection->send(
        "Target.attachToTarget", {{"targetId", pageTargetId}, {"flatten", true}}, {},
        [weak, hostWindow, done](const CdpReply& reply) {
            auto self = weak.lock();
            if (!self) return;
            // The session may have been closed while the attach was under way.
            if (!reply.ok || self->inactive())
                return done(reply.ok ? INVALID_STATE : BROWSER_EXITED);
            // The order matters: the subscriptions need the session id, and their handlers use the
            // inbox and outbox unchecked. All of it precedes Runtime.enable, which reports the
            // contexts that already exist.
            self->pageSessionId = stringField(reply.result, "sessionId");
            self->messageInbox = std::make_unique<MessageInbox>(*self);
            self->messageOutbox = std::make_unique<MessageOutbox>(*self);
            self->subscribePageEvents();

            struct Setup {
                int waiting = 0;
                bool failed = false;
            };
            auto setup = std::make_shared<Setup>();
            // Runs after each reply and acts on the last one. A failed step is remembered, but the
            // remaining replies are still awaited, so `done` is called once.
            auto finished = [weak, setup, hostWindow, done]() {
                auto self = weak.lock();
                if (!self || --setup->waiting > 0) return;
                if (setup->failed || self->inactive())
                    return done(setup->failed ? BROWSER_EXITED : INVALID_STATE);
                self->window = hostWindow;
                // Created this late because it takes windowId, which one of the replies fills in
                // when there is a window.
                self->link = std::make_unique<WindowLink>(*self, hostWindow, self->windowId);
                attachBrowserWindow(hostWindow, self->link.get());
                done(S_OK);
            };
            // Every step must succeed: without any of them the page would run unguarded.
            auto essential = [setup, finished](const CdpReply& step) {
                setup->failed = setup->failed || !step.ok;
                finished();
            };
            CdpConnection& cdp = self->cdp();
            const std::string& page = self->pageSessionId;
            // Raises the count before sending. Seven commands go through here; with a visible
            // window an eighth is counted by hand below.
            const auto command = [&](const char* method, const json& params,
                                     CdpConnection::ReplyHandler onReply) {
                ++setup->waiting;
                cdp.send(method, params, page, std::move(onReply));
            };
            command("Page.enable", json::object(), essential);
            command("Runtime.enable", json::object(), essential);
            command("Inspector.enable", json::object(), essential);
            command("Runtime.addBinding", {{"name", self->names.binding}}, essential);
            // With `runImmediately` the script also runs in the document that is already loaded,
            // not just in later ones. Its identifier is stored before the step is counted.
            command("Page.addScriptToEvaluateOnNewDocument",
                    {{"source",
                      mainWorldScript(self->names, self->registeredSwitches, !self->headless())},
                     {"runImmediately", true}},
                    [weak, essential](const CdpReply& step) {
                        if (auto self = weak.lock(); self && step.ok)
                            self->mainScriptIds.push_back(stringField(step.result, "identifier"));
                        essential(step);
                    });
            // The named world shares the page's DOM but not its script globals.
            command("Page.addScriptToEvaluateOnNewDocument",
                    {{"source", isolatedWorldScript(self->names)},
                     {"worldName", self->names.world},
                     {"runImmediately", true}},
                    essential);
            // The page's first navigation may predate Page.enable, so the tracker is given the
            // main frame by hand.
            command("Page.getFrameTree", json::object(), [weak, essential](const CdpReply& step) {
                if (auto self = weak.lock(); self && step.ok)
                    self->frameTracker->frameNavigated(
                        step.result.value("frameTree", json::object())
                            .value("frame", json::object()));
                essential(step);
            });
            // Sent at the browser's level, so it cannot use `command`, which adds the page's
            // session id.
            if (!self->headless()) {
                ++setup->waiting;
                cdp.send("Browser.getWindowForTarget", {{"targetId", self->pageTargetId}}, {},
                         [weak, essential](const CdpReply& step) {
                             if (auto self = weak.lock(); self && step.ok)
                                 self->windowId = step.result.value("windowId", 0);
                             essential(step);
                         });
            }
        });
}

// Needs pageSessionId set. Where an event concerns several parts, the frame tracker is updated
// first, because the steps after it rely on what it knows.
void BrowserSession::subscribePageEvents() {
    std::weak_ptr<BrowserSession> weak = weak_from_this();
    const auto on = [&](const char* method, void (*handle)(BrowserSession&, const json&)) {
        connection->subscribe(method, pageSessionId,
                              [weak, handle](const json& params, const std::string&) {
                                  if (auto self = weak.lock()) handle(*self, params);
                              });
    };
    on("Runtime.bindingCalled",
       [](BrowserSession& s, const json& p) { s.messageInbox->onBindingCalled(p); });
    on("Runtime.executionContextCreated", [](BrowserSession& s, const json& p) {
        const json context = p.value("context", json::object());
        s.frameTracker->contextCreated(context);
        const int id = context.value("id", 0);
        if (s.frameTracker->isTopMainWorld(id)) s.failureReported = false;  // the page runs again
        // The outbox follows the top document's isolated world, so a new document there gives it a
        // new context id. The link is still null while the setup replies are outstanding.
        if (s.frameTracker->topIsolatedWorld() == id) {
            s.messageOutbox->topDocumentChanged(id);
            if (s.link) s.link->applyTitle();
        }
    });
    on("Runtime.executionContextDestroyed", [](BrowserSession& s, const json& p) {
        const int id = p.value("executionContextId", 0);
        s.frameTracker->contextDestroyed(id);
        s.messageInbox->forget(id);
    });
    on("Runtime.executionContextsCleared", [](BrowserSession& s, const json&) {
        s.frameTracker->contextsCleared();
        s.messageInbox->clear();
    });
    on("Page.frameNavigated", [](BrowserSession& s, const json& p) {
        const json frame = p.value("frame", json::object());
        s.frameTracker->frameNavigated(frame);
        // Navigations of other frames stop at the tracker.
        if (stringField(frame, "id") == s.pageTargetId) s.onMainFrameNavigated(frame);
    });
    on("Page.loadEventFired", [](BrowserSession& s, const json&) { s.onMainFrameLoaded(); });
    on("Page.navigatedWithinDocument", [](BrowserSession& s, const json& p) {
        s.frameTracker->navigatedWithinDocument(stringField(p, "frameId"), stringField(p, "url"));
    });
    on("Page.frameDetached", [](BrowserSession& s, const json& p) {
        s.frameTracker->frameDetached(stringField(p, "frameId"));
    });
    on("Page.javascriptDialogOpening", [](BrowserSession& s, const json& p) { s.onDialog(p); });
    // A crash can also arrive as Target.targetCrashed; failureReported, reset once a new main
    // world appears, belongs to reporting it once.
    on("Inspector.targetCrashed", [](BrowserSession& s, const json&) { s.raiseProcessFailed(); });
}

// `closed` is set first, so inactive() holds during the rest. The host window is then detached
// from the link, which must not be destroyed while the window still points to it. Calling this
// twice does no harm.
void BrowserSession::stopRaising() {
    closed = true;
    events.clear();
    if (window && link) attachBrowserWindow(window, nullptr);
    if (messageOutbox) messageOutbox->discardAll();
}

void BrowserSession::close() {
    if (closed) return;
    stopRaising();
    endBrowser(true);
}

// Starts no timer, unlike close(): its callback would be code of the library being unloaded. Since
// `closed` is now set, the destructor's close() does nothing either.
void BrowserSession::abandon() {
    stopRaising();
    if (connection) connection->close();  // end of file: the browser exits on its own
}

// Returns at once and leaves the waiting to a timer. Its copy of `process` is essential:
// destroying the last owner ends the browser immediately, without the grace period.
void BrowserSession::endBrowser(bool askFirst) {
    if (!process || !connection) return;
    auto ending = process;
    auto pipe = connection;
    if (askFirst && pipe->isOpen()) pipe->send("Browser.close", json::object());
    const auto started = std::chrono::steady_clock::now();
    runEvery(25, [ending, pipe, started] {
        // Keeps polling while the browser runs and the grace lasts. After that the process group
        // is ended in either case, and the pipe closes last so that Browser.close can still go
        // out.
        if (!ending->exited() && std::chrono::steady_clock::now() - started < END_GRACE)
            return true;
        ending->kill();
        pipe->close();
        return false;
    }).detach();
    // Makes a second endBrowser a no-op. The connection is kept, so cdp() stays valid for the
    // parts.
    process.reset();
}

void abandonAllSessions() {
    // Walks a copy, because a session that is destroyed meanwhile erases itself from the set.
    const std::set<BrowserSession*> sessions = liveSessions();
    for (BrowserSession* session : sessions) session->abandon();
}

}  // namespace quorva::platform::chromium
