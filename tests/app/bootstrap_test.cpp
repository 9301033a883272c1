// startWebView with stand-in loaders, the completions raised by hand, and the runtime error
// box as the message loop shows it with no display (the box answers Yes).
#include "app/bootstrap.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/loader/fake_loader.h"
#include "platform/library.h"
#include "support/host_fixture.h"

namespace quorva {
namespace {

using namespace platform;

const std::filesystem::path LOADERS = KESTRUNE_FAKE_LOADERS;

// Each step that can fail has its own text, so the box shown tells a test which step gave up.
const std::u16string NO_LOADER = u"WebView2Loader.dll を読み込めません。ZIP をすべて展開して起動してください。";
const std::u16string NO_FACTORY = u"WebView2 の初期化関数が見つかりません。";
const std::u16string FACTORY_FAILED = u"WebView2 Runtime が見つからないか、初期化できません。";
const std::u16string NO_ENVIRONMENT = u"WebView2 Runtime を開始できません。";
const std::u16string NO_CONTROLLER = u"表示ウインドウを作成できません。";

// What the headless message box and the headless link launch print for one failure.
std::string runtimeBox(const std::u16string& text) {
    // The box's text comes first. The "open:" line is printed by the link launch and appears only
    // because the box answers Yes.
    return "Kestrune: " + toUtf8(text) +
           "\n\nMicrosoft Edge WebView2 Runtime が必要です。\n公式ダウンロードページを開きますか？\n"
           "open: https://developer.microsoft.com/microsoft-edge/webview2/\n";
}

// COM gives no way to read a count, but Release returns what is left. The pair changes nothing,
// and the object must still be alive when it is called.
ULONG refCount(IUnknown* object) {
    object->AddRef();
    return object->Release();
}

class BootstrapTest : public test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // Emptied after the base has set up, so a pointer found here later was put there by the
        // completions under test.
        app.environment = nullptr;
        app.controller = nullptr;
        app.webView = nullptr;
        app.pageReady = false;
        app.webViewDataDir = app.dataDir + u"\\WebView2";
    }

    void TearDown() override {
        // The handler is released while the library that holds the state is still loaded; after
        // the unloading below, state would point at nothing.
        if (state && state->handler) state->handler->Release();
        if (ownLoader) freeLibrary(ownLoader);
        // The host's load and the fixture's own load are counted separately, so each needs its own
        // free.
        if (app.loaderModule) freeLibrary(app.loaderModule);
        app.loaderModule = nullptr;
        HostTest::TearDown();
    }

    // Opens the loader the host will load, to reach its state before the host calls it.
    FakeLoaderState& useFakeLoader() {
        app.appDir = test::windowsPath(LOADERS / "fake_loader");
        // Loading the same file twice gives the same module, so the state reached here is the one
        // the host's call will write to.
        ownLoader = loadLibrary(app.appDir + u"\\" + WEBVIEW_LOADER_NAME);
        EXPECT_NE(ownLoader, nullptr);
        auto stateOf = reinterpret_cast<FakeLoaderStateFunction>(libraryExport(ownLoader, "fakeLoaderState"));
        // The state lives inside the library, so it is set to its defaults here instead of being
        // taken as found.
        state = stateOf();
        *state = FakeLoaderState();
        return *state;
    }

    // Starts with a factory that succeeds and returns its completion handler.
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* startedEnvironment() {
        useFakeLoader();
        startWebView();
        // The reference stays with the loader's state and is released in TearDown; a caller must
        // not release it. It is null if the factory was never called.
        return state->handler;
    }

    // Everything the message loop shows from here on.
    std::string shownByTheLoop() {
        // Capturing starts here, so output from before the loop runs is not included.
        testing::internal::CaptureStderr();
        drain();
        return testing::internal::GetCapturedStderr();
    }

    Library* ownLoader = nullptr;
    // Points into the library and is valid only while that is loaded. It stays null in tests that
    // never use the fake loader.
    FakeLoaderState* state = nullptr;
};

TEST_F(BootstrapTest, MissingLoaderAsksForTheRuntimeAfterStartUpThenCloses) {
    // An empty folder, so there is no loader to find.
    app.appDir = test::windowsPath(dir.path());
    testing::internal::CaptureStderr();
    startWebView();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the box waits for the message loop";
    EXPECT_EQ(app.loaderModule, nullptr);
    EXPECT_TRUE(isWindow(app.window));

    // The loop shows the box, takes the answer and then closes the window, which is why the window
    // is checked alive before this and gone after it.
    EXPECT_EQ(shownByTheLoop(), runtimeBox(NO_LOADER));
    EXPECT_FALSE(isWindow(app.window)) << "the window closes after the answer";
    EXPECT_TRUE(app.closing);
}

TEST_F(BootstrapTest, LoaderWithoutTheFactoryStaysLoaded) {
    // This library loads but lacks the export, so the failure comes from the lookup and brings a
    // different text.
    app.appDir = test::windowsPath(LOADERS / "without_factory");
    startWebView();
    EXPECT_NE(app.loaderModule, nullptr) << "freed at the end of the run, not here";
    EXPECT_EQ(shownByTheLoop(), runtimeBox(NO_FACTORY));
    EXPECT_FALSE(isWindow(app.window));
}

// The parameter is the code the factory returns at once, before any completion is raised.
class FactoryTest : public BootstrapTest, public testing::WithParamInterface<HRESULT> {};

TEST_P(FactoryTest, GetsTheProfileFolderAndTheRuntimeDefaults) {
    FakeLoaderState& loader = useFakeLoader();
    loader.result = GetParam();
    startWebView();
    EXPECT_EQ(loader.calls, 1);
    EXPECT_FALSE(loader.browserFolderGiven) << "the installed runtime";
    EXPECT_FALSE(loader.optionsGiven);
    EXPECT_EQ(loader.userDataFolder, app.webViewDataDir);
    ASSERT_NE(loader.handler, nullptr);
    // The one reference left is the loader's. A host that kept its own would show 2 here and never
    // free the handler.
    EXPECT_EQ(refCount(loader.handler), 1u) << "the host released its own reference";
    // FAILED looks only at the sign, so S_FALSE counts as a success: no box, and the window stays.
    EXPECT_EQ(shownByTheLoop(), FAILED(GetParam()) ? runtimeBox(FACTORY_FAILED) : "");
    EXPECT_EQ(isWindow(app.window), SUCCEEDED(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Results, FactoryTest, testing::Values(S_OK, S_FALSE, E_FAIL, E_OUTOFMEMORY));

// The completion's result code, and whether it carries an object.
using Completion = std::pair<HRESULT, bool>;

// Both halves of the completion must be good: a success code without an object fails just like an
// error code with one.
class EnvironmentFailureTest : public BootstrapTest, public testing::WithParamInterface<Completion> {};

TEST_P(EnvironmentFailureTest, AsksForTheRuntime) {
    const auto [result, withEnvironment] = GetParam();
    auto* completed = startedEnvironment();
    ASSERT_NE(completed, nullptr);
    EXPECT_EQ(completed->Invoke(result, withEnvironment ? &environment : nullptr), S_OK);
    EXPECT_EQ(app.environment, nullptr);
    // Still only the test's own reference: an object that comes with an error code is not kept.
    EXPECT_EQ(environment.references, 1u);
    EXPECT_FALSE(environment.controllerCompleted);
    EXPECT_EQ(shownByTheLoop(), runtimeBox(NO_ENVIRONMENT));
}

INSTANTIATE_TEST_SUITE_P(Completions, EnvironmentFailureTest,
                         testing::Values(Completion{E_FAIL, true}, Completion{S_OK, false}, Completion{E_FAIL, false}));

TEST_F(BootstrapTest, CompletionsAfterTheWindowStartedClosingDoNothing) {
    auto* environmentCompleted = startedEnvironment();
    app.closing = true;
    // The completion can arrive late, when closing has begun. It must then neither keep the
    // environment nor ask for a controller, yet still return S_OK.
    EXPECT_EQ(environmentCompleted->Invoke(S_OK, &environment), S_OK);
    EXPECT_EQ(app.environment, nullptr) << "the environment is not kept";
    EXPECT_EQ(environment.references, 1u);
    EXPECT_FALSE(environment.controllerCompleted);
    // The same handler again with a failure, which would normally bring up the box.
    EXPECT_EQ(environmentCompleted->Invoke(E_FAIL, nullptr), S_OK);
    EXPECT_EQ(shownByTheLoop(), "") << "no box while closing";
}

TEST_F(BootstrapTest, ControllerCompletionHandsOverToConfiguration) {
    test::FakeEnvironment previousEnvironment;
    test::FakeWebView previousWebView;
    app.environment = &previousEnvironment;
    app.webView = &previousWebView;
    // app takes over a counted reference, as if an earlier start had set it. The count goes to 2
    // here and must be back at 1 once the new object replaces the old.
    previousEnvironment.AddRef();
    previousWebView.AddRef();

    auto* environmentCompleted = startedEnvironment();
    EXPECT_EQ(environmentCompleted->Invoke(S_OK, &environment), S_OK);
    EXPECT_EQ(app.environment, &environment);
    // The test's own reference and the one app now holds.
    EXPECT_EQ(environment.references, 2u);
    EXPECT_EQ(previousEnvironment.references, 1u) << "the one held before is released";
    EXPECT_EQ(environment.parent, app.window);
    ASSERT_TRUE(environment.controllerCompleted);
    // Only the fake environment still holds the handler; the host let go of its reference after
    // the call.
    EXPECT_EQ(refCount(environment.controllerCompleted.handler), 1u);

    EXPECT_EQ(environment.controllerCompleted->Invoke(S_OK, &controller), S_OK);
    EXPECT_EQ(app.controller, &controller);
    EXPECT_EQ(controller.references, 2u);
    EXPECT_EQ(app.webView, &webView);
    EXPECT_EQ(webView.references, 2u);
    EXPECT_EQ(previousWebView.references, 1u);
    // The start page is requested once the controller and the web view are in place, which shows
    // that configuration ran.
    EXPECT_EQ(webView.navigations, std::vector<std::u16string>{u"https://app.kestrune.invalid/index.html"});
    EXPECT_EQ(shownByTheLoop(), "");
    EXPECT_TRUE(isWindow(app.window));
}

class ControllerFailureTest : public BootstrapTest, public testing::WithParamInterface<Completion> {};

TEST_P(ControllerFailureTest, AsksForTheRuntime) {
    const auto [result, withController] = GetParam();
    // The first step has to succeed, since only that makes the host ask for a controller and leave
    // the handler used next.
    startedEnvironment()->Invoke(S_OK, &environment);
    EXPECT_EQ(environment.controllerCompleted->Invoke(result, withController ? &controller : nullptr), S_OK);
    EXPECT_EQ(app.controller, nullptr);
    // A controller that comes with an error code is not kept.
    EXPECT_EQ(controller.references, 1u);
    EXPECT_TRUE(webView.navigations.empty());
    EXPECT_EQ(shownByTheLoop(), runtimeBox(NO_CONTROLLER));
}

INSTANTIATE_TEST_SUITE_P(Completions, ControllerFailureTest,
                         testing::Values(Completion{E_FAIL, true}, Completion{S_OK, false}));

TEST_F(BootstrapTest, ControllerWithoutAWebViewLeavesTheWindowEmptyAndSilent) {
    // The completion succeeds and hands over a controller, but that has no web view to give. The
    // controller is kept and no error is shown.
    controller.webView = nullptr;
    startedEnvironment()->Invoke(S_OK, &environment);
    EXPECT_EQ(environment.controllerCompleted->Invoke(S_OK, &controller), S_OK);
    EXPECT_EQ(app.controller, &controller);
    EXPECT_EQ(app.webView, nullptr);
    EXPECT_EQ(shownByTheLoop(), "");
    EXPECT_TRUE(isWindow(app.window));

    app.closing = true;
    // Outside closing this result would bring up the box, as the controller failure test shows.
    EXPECT_EQ(environment.controllerCompleted->Invoke(E_FAIL, nullptr), S_OK);
    EXPECT_EQ(shownByTheLoop(), "") << "no box while closing";
}

// Both errors are queued before the loop runs. Answering the first closes the window, and the
// second finds the program closing.
TEST_F(BootstrapTest, OnlyTheFirstOfSeveralFailuresIsShown) {
    runtimeError(u"first");
    runtimeError(u"second");
    EXPECT_EQ(shownByTheLoop(), runtimeBox(u"first")) << "the program closes: the other box never comes up";
}

TEST_F(BootstrapTest, NothingIsQueuedWhileClosing) {
    app.closing = true;
    runtimeError(NO_LOADER);
    // Cleared before the loop runs, so the silence shows that nothing was queued, and not that a
    // queued box was held back at the last moment.
    app.closing = false;
    EXPECT_EQ(shownByTheLoop(), "");
    EXPECT_TRUE(isWindow(app.window));
}

}  // namespace
}  // namespace quorva
