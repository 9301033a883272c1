/*
 * Sends window messages to windowProc through a real platform window and checks what they do to
 * the global app state, a fake web view and a fake controller. The fixture gives each test a new
 * window, fakes and data folder, and resets app before and after, since that state is shared by
 * all tests. Some messages act at once, while others only queue a UI task. The effects of the
 * latter can be seen only after drain() has run the queue, and several tests check both moments.
 */
#include "app/window_proc.h"

#include <gtest/gtest.h>

#include "actions/app_state.h"
#include "actions/ui_task.h"
#include "actions/window_messages.h"
#include "support/app_state_reset.h"
#include "support/fake_webview.h"
#include "support/page_texts.h"
#include "support/temp_dir.h"

namespace quorva {
namespace {

using namespace platform;
using nlohmann::json;

class WindowProcTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetAppState();
        registerWindowClass({u"Test.Kestrune", windowProc, 0});
        // The window is created before app knows the fakes, so messages sent during creation leave
        // no trace in their records.
        app.window = createWindow(WS_EX_ACCEPTFILES, u"Test.Kestrune", u"Kestrune",
                                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 10, 10, 1260, 860);
        controller.webView = &webView;
        app.controller = &controller;
        app.webView = &webView;
        app.pageReady = true;
        // Settings are written to the temporary folder, where the tests read them back.
        app.dataDir = test::windowsPath(dir.path());
        app.settingsPath = app.dataDir + u"\\settings.json";
    }

    void TearDown() override {
        // The close test has already destroyed its window by this point.
        if (isWindow(app.window)) destroyWindow(app.window);
        drain();
        // Comes last, because app still holds the addresses of the fakes, which die with the
        // fixture.
        test::resetAppState();
    }

    // Runs everything queued so far.
    static void drain() {
        // Posting the quit message first makes the loop return after the work already queued
        // instead of waiting for more.
        postQuitMessage(0);
        runMessageLoop();
    }

    test::TempDir dir;
    test::FakeWebView webView;
    test::FakeController controller;
};

TEST_F(WindowProcTest, WindowNeverShrinksBelowTheMinimum) {
    MinMaxInfo info{};
    sendMessage(app.window, WM_GETMINMAXINFO, 0, reinterpret_cast<LParam>(&info));
    EXPECT_EQ(info.minTrackSize.x, 620);
    EXPECT_EQ(info.minTrackSize.y, 440);

    // The requested 300 by 200 is raised to 620 by 440, so the minimum also holds for a move made
    // by code, not just for a user dragging the border.
    setWindowPos(app.window, 0, 0, 300, 200, SWP_NOZORDER);
    EXPECT_EQ(clientRect(app.window).width(), 620);
    EXPECT_EQ(clientRect(app.window).height(), 440);
}

TEST_F(WindowProcTest, MinimiseSuspendsAndRestoreResumes) {
    showWindow(app.window, SW_MINIMIZE);
    // The list records each change in turn, so an extra or repeated switch would fail the
    // comparison too.
    EXPECT_EQ(controller.visibility, std::vector<BOOL>{FALSE});
    EXPECT_EQ(webView.suspends, 1);
    EXPECT_EQ(webView.resumes, 0);

    showWindow(app.window, SW_RESTORE);
    EXPECT_EQ(controller.visibility, (std::vector<BOOL>{FALSE, TRUE}));
    EXPECT_EQ(webView.resumes, 1);
    EXPECT_EQ(controller.bounds, clientRect(app.window));

    // The window was not minimised before this, yet the count goes from 1 to 2: any size message
    // for a visible window resumes the page, without looking at the earlier state.
    setWindowPos(app.window, 0, 0, 900, 700, SWP_NOZORDER);
    EXPECT_EQ(webView.resumes, 2) << "a plain resize resumes too";
    EXPECT_EQ(controller.bounds, clientRect(app.window));
    EXPECT_EQ(webView.references, 1u) << "the queried interface is released";
}

TEST_F(WindowProcTest, OlderRuntimeOnlyChangesVisibility) {
    webView.hasVersion3 = false;
    showWindow(app.window, SW_MINIMIZE);
    showWindow(app.window, SW_RESTORE);
    EXPECT_EQ(controller.visibility, (std::vector<BOOL>{FALSE, TRUE}));
    // Neither count can be negative, so a sum of zero proves that both are zero.
    EXPECT_EQ(webView.suspends + webView.resumes, 0);
}

TEST_F(WindowProcTest, NothingHappensWithoutAController) {
    app.controller = nullptr;
    showWindow(app.window, SW_MINIMIZE);
    sendMessage(app.window, WM_SETFOCUS, 0, 0);
    EXPECT_TRUE(controller.visibility.empty());
    EXPECT_EQ(controller.focusMoves, 0);

    // The same message now has an effect, which shows that the zero above came from the missing
    // controller and not from a message nobody handles.
    app.controller = &controller;
    sendMessage(app.window, WM_SETFOCUS, 0, 0);
    EXPECT_EQ(controller.focusMoves, 1);
}

TEST_F(WindowProcTest, MouseBackAndForwardReachThePageAsActions) {
    // A result of 1 tells the sender that the command was taken. Command 8 is not one of the two,
    // so it gets 0 and must not add a message to the list below.
    EXPECT_EQ(sendMessage(app.window, WM_APPCOMMAND, 0, appCommandLParam(APPCOMMAND_BROWSER_BACKWARD)), 1);
    EXPECT_EQ(sendMessage(app.window, WM_APPCOMMAND, 0, appCommandLParam(APPCOMMAND_BROWSER_FORWARD)), 1);
    EXPECT_EQ(sendMessage(app.window, WM_APPCOMMAND, 0, appCommandLParam(8)), 0);
    EXPECT_TRUE(webView.posted.empty()) << "sent from a UI task, not from the window message";
    drain();
    EXPECT_EQ(webView.posted, (std::vector<json>{{{"type", "action"}, {"action", "historyBack"}},
                                                 {{"type", "action"}, {"action", "historyForward"}}}));
}

TEST_F(WindowProcTest, FilesDroppedBeforeReadyWaitInTheStartupPath) {
    app.pageReady = false;
    app.startupPath = u"C:\\from-command-line.md";
    // The drop replaces the path from the command line, and of its two files only the first is
    // kept.
    postDroppedFiles(app.window, {u"C:\\first.md", u"C:\\second.md"});
    drain();
    EXPECT_EQ(app.startupPath, u"C:\\first.md");
    postDroppedFiles(app.window, {u"C:\\later.md"});
    drain();
    EXPECT_EQ(app.startupPath, u"C:\\later.md") << "only the last drop is kept";
}

TEST_F(WindowProcTest, OpenPendingConsumesTheStartupPath) {
    app.startupPath = u"C:\\a.md";
    sendMessage(app.window, WM_APP_OPEN_PENDING, 0, 0);
    EXPECT_TRUE(app.startupPath.empty());
}

TEST_F(WindowProcTest, FailingTasksBecomeAnErrorForThePage) {
    int runs = 0;
    postUiTask([&] { ++runs; });
    // An exception must not escape into the message loop. It ends as an error message for the
    // page, and the tasks behind it still run.
    postUiTask([] { throw std::runtime_error("boom"); });
    postUiTask(UiTask());  // holds no callable
    postUiTask([&] { ++runs; });
    drain();
    EXPECT_EQ(runs, 2) << "the loop goes on after a failure";
    const json error = test::errorMessage(test::OPERATION_FAILED);
    // Four tasks give two runs and two errors, one for the throwing task and one for the empty
    // one.
    EXPECT_EQ(webView.posted, (std::vector<json>{error, error}));
}

TEST_F(WindowProcTest, SettingsTimerSavesOnce) {
    setTimer(app.window, TIMER_SAVE_SETTINGS, 250);
    app.settings = {{"darkMode", true}};
    // The timer message is sent directly, so the test does not wait the 250 ms. The settings were
    // changed after the timer was armed, and the file must hold the values as they are when it
    // fires.
    sendMessage(app.window, WM_TIMER, TIMER_SAVE_SETTINGS, 0);
    EXPECT_EQ(json::parse(test::readFile(dir.path() / "settings.json"))["settings"], app.settings);
}

TEST_F(WindowProcTest, StaleChangeNoticesAreDropped) {
    auto entry = std::make_unique<HistoryEntry>();
    entry->document.path = test::windowsPath(dir.path() / "a.md");
    app.history.entries.push_back(std::move(entry));
    app.watchGeneration = 7;

    // The message carries the generation it was raised for. 6 is older than the current 7, so it
    // is dropped.
    sendMessage(app.window, WM_APP_DOCUMENT_CHANGED, 6, 0);
    EXPECT_EQ(app.pendingReloadGeneration, 0u);
    app.settings = {{"autoReload", false}};
    sendMessage(app.window, WM_APP_DOCUMENT_CHANGED, 7, 0);
    EXPECT_EQ(app.pendingReloadGeneration, 0u);
    // With the key absent, automatic reload counts as switched on, so the same notice is now
    // accepted and 7 is remembered.
    app.settings = json::object();
    sendMessage(app.window, WM_APP_DOCUMENT_CHANGED, 7, 0);
    EXPECT_EQ(app.pendingReloadGeneration, 7u);

    app.watchGeneration = 8;  // the user opened another document meanwhile
    // The remembered 7 no longer matches the current 8, so the timer clears it.
    sendMessage(app.window, WM_TIMER, TIMER_RELOAD, 0);
    EXPECT_EQ(app.pendingReloadGeneration, 0u);
}

TEST_F(WindowProcTest, CloseTearsDownInOrderWithoutRunningQueuedTasks) {
    bool ran = false;
    postUiTask([&] { ran = true; });
    app.settings = {{"kept", "on close"}};
    app.history.entries.push_back(std::make_unique<HistoryEntry>());
    app.history.totalBytes = 10;
    // Raises the count from 1 to 2, so that closing, which gives up the app's reference, leaves 1
    // to check. The controller gets no such extra reference and must end at 0.
    webView.AddRef();  // the controller's own reference, as a runtime holds it

    sendMessage(app.window, WM_CLOSE, 0, 0);

    EXPECT_TRUE(app.closing);
    EXPECT_FALSE(isWindow(app.window));
    EXPECT_TRUE(app.history.entries.empty());
    EXPECT_EQ(app.history.totalBytes, 0u);
    EXPECT_EQ(controller.closes, 1);
    EXPECT_EQ(app.webView, nullptr);
    EXPECT_EQ(app.controller, nullptr);
    EXPECT_EQ(webView.references, 1u);
    EXPECT_EQ(controller.references, 0u);
    EXPECT_EQ(json::parse(test::readFile(dir.path() / "settings.json"))["settings"], app.settings);

    // Both a task queued before the close and one posted after it must be dropped, so the flag
    // stays false even though the queue is run once more.
    postUiTask([&] { ran = true; });
    drain();
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace quorva
