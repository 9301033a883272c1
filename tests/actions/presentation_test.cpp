/*
 * Checks that full screen covers the monitor and that leaving it restores the window's frame,
 * position and maximised state, and that the title bar follows the dark mode setting. The tests
 * share the global app: the fixture creates a window with the program's own windowProc and stores
 * it in app.window, which the functions under test work on. That window must exist before any of
 * them is called.
 */
#include "actions/presentation.h"

#include <gtest/gtest.h>

#include "actions/app_state.h"
#include "app/window_proc.h"
#include "support/app_state_reset.h"

namespace quorva {
namespace {

using namespace platform;

class PresentationTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetAppState();
        registerWindowClass({u"Test.Presentation", windowProc, 0});
        // Position and size, not corners: the right edge is 40 + 1260 = 1300 and the bottom 30 +
        // 860 = 890, as the placement checks expect.
        app.window = createWindow(WS_EX_ACCEPTFILES, u"Test.Presentation", u"Kestrune",
                                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 30, 1260, 860);
    }
    void TearDown() override {
        destroyWindow(app.window);
        // Posted before the loop runs, so that runMessageLoop handles what is left and then
        // returns.
        postQuitMessage(0);
        runMessageLoop();
        test::resetAppState();
    }
};

TEST_F(PresentationTest, FullScreenCoversTheMonitorAndComesBack) {
    const Rect monitor = monitorRect(app.window);
    toggleFullScreen();
    EXPECT_TRUE(app.fullScreen);
    // WS_OVERLAPPEDWINDOW is a group of bits; zero means that every one of them is gone, while the
    // unrelated WS_CLIPCHILDREN must stay.
    EXPECT_EQ(windowStyle(app.window) & WS_OVERLAPPEDWINDOW, 0u);
    EXPECT_EQ(windowStyle(app.window) & WS_CLIPCHILDREN, WS_CLIPCHILDREN);
    EXPECT_EQ(clientRect(app.window).width(), monitor.width());
    EXPECT_EQ(clientRect(app.window).height(), monitor.height());

    toggleFullScreen();
    EXPECT_FALSE(app.fullScreen);
    EXPECT_EQ(windowStyle(app.window) & (WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN),
              WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN);
    WindowPlacement placement;
    ASSERT_TRUE(windowPlacement(app.window, placement));
    EXPECT_EQ(placement.normalPosition, (Rect{40, 30, 1300, 890}));
}

TEST_F(PresentationTest, LeavingFullScreenGivesBackAMaximisedWindow) {
    showWindow(app.window, SW_SHOWMAXIMIZED);
    toggleFullScreen();
    toggleFullScreen();
    WindowPlacement placement;
    ASSERT_TRUE(windowPlacement(app.window, placement));
    EXPECT_EQ(placement.showCmd, static_cast<std::uint32_t>(SW_SHOWMAXIMIZED));
    // The normal position must survive too, or restoring the window later would give it the
    // monitor's size.
    EXPECT_EQ(placement.normalPosition, (Rect{40, 30, 1300, 890}));
}

// Only the stand-in can tell the title bar's theme back; DWM takes it without a reading.
#ifndef _WIN32
TEST_F(PresentationTest, TitleBarFollowsDarkModeBothWays) {
    app.settings = {{"darkMode", true}};
    applySettings();
    EXPECT_TRUE(darkTitleBar(app.window));
    // A string is no boolean and counts as off. Coming from a dark title bar, the change can be
    // seen.
    app.settings = {{"darkMode", "yes"}};
    applySettings();
    EXPECT_FALSE(darkTitleBar(app.window));
}
#endif

}  // namespace
}  // namespace quorva
