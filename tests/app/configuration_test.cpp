// initializeWebView through the fake web view, then the guards and handlers it registered,
// raised the way the runtime raises them.
#include "app/configuration.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/host_fixture.h"

namespace quorva {
namespace {

using namespace platform;
using nlohmann::json;

// The one address the navigation guard lets through. The navigation test builds its near misses by
// appending to this string, so a change here moves those cases along with it.
const std::u16string APP_PAGE = u"https://app.kestrune.invalid/index.html";

// The log the fake view is expected to hold when the runtime offers everything. Whole vectors are
// compared, so order counts as much as content: each guard is registered before Navigate, which
// comes last. Entries 1 to 8 are the settings calls, and the first test cuts them out by index, so
// an entry added to or taken from that stretch means adjusting the slice too.
const std::vector<std::string> ALL_CALLS = {
    "get_Settings",
    "IsWebMessageEnabled(1)",
    "AreDevToolsEnabled(0)",
    "AreDefaultContextMenusEnabled(0)",
    "IsStatusBarEnabled(0)",
    "AreDefaultScriptDialogsEnabled(0)",
    "AreHostObjectsAllowed(0)",
    "IsBuiltInErrorPageEnabled(0)",
    "AreBrowserAcceleratorKeysEnabled(0)",
    "AddWebResourceRequestedFilter(*,0)",
    "add_WebResourceRequested",
    "add_WebMessageReceived",
    "add_NavigationStarting",
    "add_FrameNavigationStarting",
    "add_NewWindowRequested",
    "add_PermissionRequested",
    "add_DownloadStarting",
    "add_AcceleratorKeyPressed",
    "add_ProcessFailed",
    "put_Bounds",
    "put_IsVisible(1)",
    "Navigate",
};

// Takes the list by value, so ALL_CALLS itself stays whole for the next case. The remaining calls
// keep their order, and a name in `missing` that matches nothing is silently ignored, so a
// misspelt entry shows up as a failed comparison in the test.
std::vector<std::string> without(std::vector<std::string> calls, const std::vector<std::string>& missing) {
    std::erase_if(calls, [&](const std::string& call) {
        return std::find(missing.begin(), missing.end(), call) != missing.end();
    });
    return calls;
}

// Release returns the count that is left, so after a matching AddRef the result is the count from
// before the call: 1 goes to 2 and back to 1. The object must not be null.
ULONG refCount(IUnknown* object) {
    object->AddRef();
    return object->Release();
}

class ConfigurationTest : public test::HostTest {};

TEST_F(ConfigurationTest, ConfiguresInOrderWhateverTheRuntimeOffers) {
    // Begin + 1 up to but not including begin + 9 gives the eight calls made on the settings
    // object. get_Settings at index 0 stays out, because it is still called and logged when it has
    // no object to hand over.
    const std::vector<std::string> SETTINGS_CALLS(ALL_CALLS.begin() + 1, ALL_CALLS.begin() + 9);
    struct Case {
        const char* runtime;
        bool hasSettings;
        bool hasSettings3;
        bool hasVersion4;
        std::vector<std::string> missing;
    };
    const Case cases[] = {
        {"current", true, true, true, {}},
        {"no settings object", false, true, true, SETTINGS_CALLS},
        {"no ICoreWebView2Settings3", true, false, true, {"AreBrowserAcceleratorKeysEnabled(0)"}},
        {"no ICoreWebView2_4", true, true, false, {"add_DownloadStarting"}},
    };
    for (const Case& c : cases) {
        // Fresh fakes for each case start with an empty call log and their own reference counts,
        // so nothing carries over from the case before.
        test::FakeWebView view;
        test::FakeController control;
        control.webView = &view;
        view.hasSettings = c.hasSettings;
        view.settings.hasVersion3 = c.hasSettings3;
        view.hasVersion4 = c.hasVersion4;
        app.webView = &view;
        app.controller = &control;

        initializeWebView();

        EXPECT_EQ(view.calls, without(ALL_CALLS, c.missing)) << c.runtime;
        EXPECT_EQ(view.navigations, std::vector<std::u16string>{APP_PAGE}) << c.runtime;
        // The page area must fill the client area from the start, without waiting for a resize.
        EXPECT_EQ(control.bounds, clientRect(app.window)) << c.runtime;
        // The one reference left is the fake's own. An interface obtained by a query and not
        // released would leave 2.
        EXPECT_EQ(view.references, 1u) << c.runtime << ": queried interfaces are released";
        EXPECT_EQ(view.settings.references, 1u) << c.runtime;
        // The fakes are locals of this iteration, so app must not keep their addresses beyond it.
        app.webView = nullptr;
        app.controller = nullptr;
    }
}

TEST_F(ConfigurationTest, EachHandlerIsRegisteredOnceAndOwnedByTheRuntime) {
    initializeWebView();
    // The key handler is registered on the controller, while the others sit on the web view, so
    // both fakes have to be looked at.
    const std::pair<const char*, IUnknown*> handlers[] = {
        {"WebResourceRequested", webView.webResourceRequested.handler},
        {"WebMessageReceived", webView.webMessageReceived.handler},
        {"NavigationStarting", webView.navigationStarting.handler},
        {"FrameNavigationStarting", webView.frameNavigationStarting.handler},
        {"NewWindowRequested", webView.newWindowRequested.handler},
        {"PermissionRequested", webView.permissionRequested.handler},
        {"DownloadStarting", webView.downloadStarting.handler},
        {"ProcessFailed", webView.processFailed.handler},
        {"AcceleratorKeyPressed", controller.acceleratorKeyPressed.handler},
    };
    for (const auto& [name, handler] : handlers) {
        // This has to stop the test, because refCount dereferences the pointer on the next line.
        ASSERT_NE(handler, nullptr) << name;
        // A count of 1 means that only the registration holds the handler. Whoever created it must
        // therefore have given up its own reference after registering; a forgotten Release would
        // show as 2.
        EXPECT_EQ(refCount(handler), 1u) << name << ": the host keeps no reference";
    }
    EXPECT_EQ(webView.navigationStarting.registrations, 1);
}

TEST_F(ConfigurationTest, OnlyTheAppPageIsNavigatedTo) {
    initializeWebView();
    // The rule these cases pin down is an exact match once the fragment is dropped. "#" and "#top"
    // pass, "?x=1" fails with or without a fragment after it, and a host in capitals fails
    // although it names the same host.
    const std::pair<std::optional<std::u16string>, bool> cases[] = {
        {APP_PAGE, true},
        {APP_PAGE + u"#", true},
        {APP_PAGE + u"#top", true},
        {APP_PAGE + u"?x=1", false},
        {APP_PAGE + u"?x=1#top", false},
        {u"https://app.kestrune.invalid/", false},
        {u"https://app.kestrune.invalid/other.html", false},
        {u"https://APP.kestrune.invalid/index.html", false},
        {u"https://doc.kestrune.invalid/index.html", false},
        {u"https://example.com/", false},
        {u"about:blank", false},
        {u"data:text/html,hello", false},
        {u"", false},
        {std::nullopt, false},  // the address cannot be read
    };
    for (const auto& [uri, allowed] : cases) {
        test::FakeNavigationArgs args;
        args.uri = uri;
        // The handler returns S_OK for refused addresses as well; the refusal travels only through
        // the cancel flag.
        EXPECT_EQ(webView.navigationStarting->Invoke(&webView, &args), S_OK);
        const std::string shown = uri ? toUtf8(*uri) : "(unreadable)";
        // For an allowed address the flag must not be written at all, which is stricter than
        // finding it FALSE.
        if (allowed)
            EXPECT_FALSE(args.cancel.has_value()) << shown;
        else
            EXPECT_EQ(args.cancel, TRUE) << shown;
    }
}

TEST_F(ConfigurationTest, FramesWindowsPermissionsAndDownloadsAreRefused) {
    initializeWebView();

    test::FakeNavigationArgs frame;
    // This is the very address the top-level guard accepts, so the refusal below shows that the
    // frame guard does not go by the address.
    frame.uri = APP_PAGE;
    EXPECT_EQ(webView.frameNavigationStarting->Invoke(&webView, &frame), S_OK);
    EXPECT_EQ(frame.cancel, TRUE) << "no frame loads, not even the app page";

    test::FakeNewWindowArgs window;
    EXPECT_EQ(webView.newWindowRequested->Invoke(&webView, &window), S_OK);
    // Marking the request handled without supplying a window keeps WebView2 from opening a popup
    // of its own.
    EXPECT_EQ(window.handled, TRUE);

    test::FakePermissionArgs permission;
    EXPECT_EQ(webView.permissionRequested->Invoke(&webView, &permission), S_OK);
    EXPECT_EQ(permission.state, COREWEBVIEW2_PERMISSION_STATE_DENY);

    test::FakeDownloadArgs download;
    EXPECT_EQ(webView.downloadStarting->Invoke(&webView, &download), S_OK);
    EXPECT_EQ(download.cancel, TRUE);
    // Cancel stops the download itself, while handled keeps the browser's default download dialog
    // from appearing.
    EXPECT_EQ(download.handled, TRUE);
}

TEST_F(ConfigurationTest, KeysReachTheWindowProcedureAndThePageLater) {
    initializeWebView();
    const json BACK = {{"type", "action"}, {"action", "historyBack"}};
    const json FORWARD = {{"type", "action"}, {"action", "historyForward"}};
    struct Case {
        const char* key;
        COREWEBVIEW2_KEY_EVENT_KIND kind;
        UINT code;
        bool handled;
        bool togglesFullScreen;
        std::vector<json> posted;
    };
    // Only key-down events count, and Alt turns them into the system kind, so both down kinds must
    // work and both up kinds must be ignored. F5 and P stand for keys that pass through untouched.
    const Case cases[] = {
        {"F11", COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN, 0x7A, true, true, {}},
        {"Alt+F11", COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_DOWN, 0x7A, true, true, {}},
        {"F11 up", COREWEBVIEW2_KEY_EVENT_KIND_KEY_UP, 0x7A, false, false, {}},
        {"Alt+F11 up", COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_UP, 0x7A, false, false, {}},
        {"Browser Back", COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN, 0xA6, true, false, {BACK}},
        {"Browser Forward", COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_DOWN, 0xA7, true, false, {FORWARD}},
        {"Browser Back up", COREWEBVIEW2_KEY_EVENT_KIND_KEY_UP, 0xA6, false, false, {}},
        {"F5", COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN, 0x74, false, false, {}},
        {"P", COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN, 0x50, false, false, {}},
    };
    for (const Case& c : cases) {
        // The web view is shared by all cases, so messages from the previous key are removed
        // first.
        webView.posted.clear();
        // The mode also carries over: F11 flips it and Alt+F11 flips it back. Each case therefore
        // compares with the state just before it rather than with a fixed value.
        const bool fullScreenBefore = app.fullScreen;
        test::FakeKeyArgs args(c.kind, c.code);
        EXPECT_EQ(controller.acceleratorKeyPressed->Invoke(&controller, &args), S_OK) << c.key;
        // A key the host leaves alone must keep the flag unset, not set to FALSE.
        EXPECT_EQ(args.handled, c.handled ? std::optional<BOOL>(TRUE) : std::nullopt) << c.key;
        EXPECT_EQ(app.fullScreen, fullScreenBefore) << c.key << ": nothing happens inside the event";
        EXPECT_TRUE(webView.posted.empty()) << c.key << ": nothing happens inside the event";
        // The handler only queues its work, so the toggle and the posted action become visible
        // once the queue has run.
        drain();
        EXPECT_EQ(app.fullScreen != fullScreenBefore, c.togglesFullScreen) << c.key;
        EXPECT_EQ(webView.posted, c.posted) << c.key;
    }
}

TEST_F(ConfigurationTest, ACrashedBrowserIsReportedInABoxAndNothingElse) {
    initializeWebView();
    test::FakeProcessFailedArgs args;
    testing::internal::CaptureStderr();
    EXPECT_EQ(webView.processFailed->Invoke(&webView, &args), S_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the box waits for the message loop";

    // A second capture is needed because reading the first one ended it. It must start before the
    // queue runs, since that is when the box text is written.
    testing::internal::CaptureStderr();
    drain();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Kestrune: 表示エンジンが終了しました。Kestrune を起動し直してください。\n");
    EXPECT_TRUE(isWindow(app.window)) << "the program does not close";
    EXPECT_TRUE(app.pageReady);
    EXPECT_EQ(app.webView, &webView);
}

}  // namespace
}  // namespace quorva
