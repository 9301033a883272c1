// The host as a test drives it: a fresh AppState, the main window with the real window
// procedure, the fake web view with its controller and environment behind it, and the
// message loop run on demand.
#pragma once
#include <gtest/gtest.h>

#include "actions/app_state.h"
#include "app/window_proc.h"
#include "platform/window.h"
#include "support/app_state_reset.h"
#include "support/fake_webview.h"
#include "support/temp_dir.h"

namespace quorva::test {

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        platform::registerWindowClass({u"Test.Host", windowProc, 0});
        app.window = platform::createWindow(WS_EX_ACCEPTFILES, u"Test.Host", u"Kestrune",
                                            WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 10,
                                            10, 1260, 860);
        controller.webView = &webView;
        app.environment = &environment;
        app.controller = &controller;
        app.webView = &webView;
        app.pageReady = true;
        app.dataDir = windowsPath(dir.path());
        app.settingsPath = app.dataDir + u"\\settings.json";
    }

    void TearDown() override {
        if (platform::isWindow(app.window)) platform::destroyWindow(app.window);
        drain();
        resetAppState();
    }

    // Runs everything queued so far: posted messages and UI tasks.
    static void drain() {
        platform::postQuitMessage(0);
        platform::runMessageLoop();
    }

    TempDir dir;
    FakeEnvironment environment;
    FakeWebView webView;
    FakeController controller;
};

}  // namespace quorva::test
