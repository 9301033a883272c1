#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "window_fixture.h"

namespace quorva::test {
namespace {

constexpr Rect HEADLESS_MONITOR{0, 0, 1920, 1080};

struct SizeReport {
    WParam type;
    int width;
    int height;
    bool operator==(const SizeReport&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SizeReport& report) {
    return out << "type " << report.type << ", " << report.width << "x" << report.height;
}

std::vector<SizeReport> sizeReports(Window* window) {
    std::vector<SizeReport> reports;
    for (const Received& entry : WindowFixture::received(window, WM_SIZE))
        reports.push_back({entry.wParam, static_cast<int>(entry.lParam & 0xFFFF),
                           static_cast<int>((entry.lParam >> 16) & 0xFFFF)});
    return reports;
}

std::string describe(const Rect& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " +
           std::to_string(rect.width()) + "x" + std::to_string(rect.height());
}

class FakeBrowser : public BrowserWindow {
public:
    std::vector<std::string> calls;

    void setTitle(const std::u16string& title) override {
        calls.push_back("title " + std::string(title.begin(), title.end()));
    }
    void setBounds(const Rect& bounds, int showCmd) override {
        calls.push_back("bounds " + describe(bounds) + " show " + std::to_string(showCmd));
    }
    void setFullScreen(bool fullScreen) override {
        calls.push_back(fullScreen ? "full screen" : "framed");
    }
    void setDarkTitleBar(bool dark) override { calls.push_back(dark ? "dark" : "light"); }
};

WindowPlacement placementOf(Window* window) {
    WindowPlacement placement;
    EXPECT_TRUE(windowPlacement(window, placement));
    return placement;
}

using WindowState = WindowFixture;

TEST_F(WindowState, NoSizingGoesBelowTheMinimumTrackSize) {
    minTrackSize = {620, 440};
    struct Case {
        const char* name;
        std::function<void(Window*)> resize;
        int width;
        int height;
    };
    const Case cases[] = {
        {"setWindowPos, both too small", [](Window* w) { setWindowPos(w, 0, 0, 100, 100, 0); },
         620, 440},
        {"setWindowPos, height large enough",
         [](Window* w) { setWindowPos(w, 0, 0, 300, 900, 0); }, 620, 900},
        {"setWindowPos, large enough", [](Window* w) { setWindowPos(w, 0, 0, 1000, 700, 0); },
         1000, 700},
        {"setWindowPos, negative", [](Window* w) { setWindowPos(w, 0, 0, -5, -5, 0); }, 620, 440},
        {"setWindowPlacement",
         [](Window* w) {
             WindowPlacement placement;
             placement.showCmd = SW_SHOWNORMAL;
             placement.normalPosition = {10, 10, 20, 20};
             setWindowPlacement(w, placement);
         },
         620, 440},
        {"browserWindowResized",
         [](Window* w) { browserWindowResized(w, {10, 10, 210, 210}, SW_SHOWNORMAL); }, 620, 440},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Window* window = makeWindow();
        log.clear();
        test.resize(window);
        EXPECT_FALSE(received(window, WM_GETMINMAXINFO).empty());
        EXPECT_EQ(clientRect(window), (Rect{0, 0, test.width, test.height}));
        EXPECT_EQ(placementOf(window).normalPosition.width(), test.width);
        EXPECT_EQ(placementOf(window).normalPosition.height(), test.height);
    }

    Window* created = makeWindow(5, 5, 300, 200);
    EXPECT_EQ(clientRect(created), (Rect{0, 0, 620, 440}));
}

TEST_F(WindowState, WmSizeReportsEachNewSizeOrShowState) {
    Window* window = makeWindow(100, 50, 800, 600);
    showWindow(window, SW_SHOWNORMAL);
    struct Step {
        const char* name;
        std::function<void(Window*)> act;
        std::optional<SizeReport> report;
        std::uint32_t showCmd;
        Rect client;
    };
    const auto show = [](int command) { return [command](Window* w) { showWindow(w, command); }; };
    const Step steps[] = {
        {"minimise", show(SW_MINIMIZE), SizeReport{SIZE_MINIMIZED, 0, 0}, SW_SHOWMINIMIZED, {}},
        {"restore", show(SW_RESTORE), SizeReport{SIZE_RESTORED, 800, 600}, SW_SHOWNORMAL,
         {0, 0, 800, 600}},
        {"restore again", show(SW_RESTORE), std::nullopt, SW_SHOWNORMAL, {0, 0, 800, 600}},
        {"maximise", show(SW_SHOWMAXIMIZED), SizeReport{SIZE_MAXIMIZED, 1920, 1080},
         SW_SHOWMAXIMIZED, {0, 0, 1920, 1080}},
        {"minimise from maximised", show(SW_SHOWMINIMIZED), SizeReport{SIZE_MINIMIZED, 0, 0},
         SW_SHOWMINIMIZED, {}},
        {"restore to maximised", show(SW_RESTORE), SizeReport{SIZE_MAXIMIZED, 1920, 1080},
         SW_SHOWMAXIMIZED, {0, 0, 1920, 1080}},
        {"restore from maximised", show(SW_RESTORE), SizeReport{SIZE_RESTORED, 800, 600},
         SW_SHOWNORMAL, {0, 0, 800, 600}},
        {"hide", show(SW_HIDE), std::nullopt, SW_SHOWNORMAL, {0, 0, 800, 600}},
        {"move only", [](Window* w) { setWindowPos(w, 30, 40, 1, 1, SWP_NOSIZE); }, std::nullopt,
         SW_SHOWNORMAL, {0, 0, 800, 600}},
        {"resize only",
         [](Window* w) { setWindowPos(w, 1, 1, 900, 700, SWP_NOMOVE | SWP_NOZORDER); },
         SizeReport{SIZE_RESTORED, 900, 700}, SW_SHOWNORMAL, {0, 0, 900, 700}},
        {"frame change only",
         [](Window* w) { setWindowPos(w, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED); },
         std::nullopt, SW_SHOWNORMAL, {0, 0, 900, 700}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        log.clear();
        step.act(window);
        const std::vector<SizeReport> reports = sizeReports(window);
        if (step.report)
            EXPECT_EQ(reports, std::vector<SizeReport>{*step.report});
        else
            EXPECT_TRUE(reports.empty());
        EXPECT_EQ(placementOf(window).showCmd, step.showCmd);
        EXPECT_EQ(clientRect(window), step.client);
    }
    // Minimising and maximising kept the restore rectangle.
    EXPECT_EQ(placementOf(window).normalPosition, (Rect{30, 40, 930, 740}));
}

TEST_F(WindowState, PlacementRoundTripsAndNeedsItsLength) {
    Window* window = makeWindow(100, 50, 800, 600);
    showWindow(window, SW_SHOWMAXIMIZED);
    showWindow(window, SW_MINIMIZE);
    const WindowPlacement saved = placementOf(window);
    EXPECT_EQ(saved.flags, WPF_RESTORETOMAXIMIZED);

    Window* copy = makeWindow(0, 0, 700, 500);
    ASSERT_TRUE(setWindowPlacement(copy, saved));
    showWindow(copy, SW_RESTORE);
    EXPECT_EQ(placementOf(copy).showCmd, static_cast<std::uint32_t>(SW_SHOWMAXIMIZED));
    EXPECT_EQ(placementOf(copy).normalPosition, (Rect{100, 50, 900, 650}));

    WindowPlacement wrong = saved;
    wrong.length = 0;
    EXPECT_FALSE(setWindowPlacement(copy, wrong));
    EXPECT_FALSE(windowPlacement(copy, wrong));
}

TEST_F(WindowState, DefaultPositionCentresOnTheMonitorAtTheOrigin) {
    Window* window = makeWindow(CW_USEDEFAULT, CW_USEDEFAULT, 1260, 860);
    EXPECT_EQ(placementOf(window).normalPosition, (Rect{330, 110, 1590, 970}));
    EXPECT_EQ(monitorRect(window), HEADLESS_MONITOR);
    EXPECT_EQ(windowStyle(window), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN);
}

TEST_F(WindowState, BrowserTakesOverTheStateAndFollowsIt) {
    Window* window = makeWindow(100, 50, 800, 600);
    setWindowTitle(window, u"a.md - Kestrune");
    setDarkTitleBar(window, true);
    showWindow(window, SW_SHOWMAXIMIZED);

    FakeBrowser browser;
    attachBrowserWindow(window, &browser);
    EXPECT_EQ(browser.calls, (std::vector<std::string>{"title a.md - Kestrune", "dark",
                                                       "bounds 100,50 800x600 show 3"}));

    browser.calls.clear();
    setWindowTitle(window, u"b.md - Kestrune");
    setDarkTitleBar(window, false);
    showWindow(window, SW_RESTORE);
    setWindowPos(window, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    setWindowPos(window, 10, 20, 0, 0, SWP_NOSIZE);
    showWindow(window, SW_MINIMIZE);
    showWindow(window, SW_HIDE);
    EXPECT_EQ(browser.calls, (std::vector<std::string>{
                                 "title b.md - Kestrune", "light", "bounds 100,50 800x600 show 1",
                                 "bounds 10,20 800x600 show 1", "bounds 10,20 800x600 show 2",
                                 "bounds 10,20 800x600 show 0"}));
    EXPECT_EQ(windowTitle(window), u"b.md - Kestrune");
    EXPECT_FALSE(darkTitleBar(window));

    browser.calls.clear();
    destroyWindow(window);
    setWindowTitle(window, u"late");
    EXPECT_TRUE(browser.calls.empty());
}

// The host's full-screen toggle: save the placement, drop the frame, cover the monitor; then
// put the frame back and restore the placement.
TEST_F(WindowState, FullScreenRoundTripReachesTheBrowser) {
    struct Case {
        int start;
        std::vector<SizeReport> reports;
    };
    const Case cases[] = {
        {SW_SHOWNORMAL, {{SIZE_RESTORED, 1920, 1080}, {SIZE_RESTORED, 800, 600}}},
        // A maximised window already covers the monitor: no size changes on the way.
        {SW_SHOWMAXIMIZED, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.start);
        Window* window = makeWindow(100, 50, 800, 600);
        showWindow(window, test.start);
        FakeBrowser browser;
        attachBrowserWindow(window, &browser);
        browser.calls.clear();
        log.clear();

        const WindowPlacement saved = placementOf(window);
        const std::uint32_t style = windowStyle(window);
        setWindowStyle(window, style & ~WS_OVERLAPPEDWINDOW);
        const Rect monitor = monitorRect(window);
        setWindowPos(window, monitor.left, monitor.top, monitor.width(), monitor.height(),
                     SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
        EXPECT_EQ(browser.calls, std::vector<std::string>{"full screen"});
        EXPECT_EQ(clientRect(window), HEADLESS_MONITOR);

        browser.calls.clear();
        setWindowStyle(window, style);
        setWindowPlacement(window, saved);
        setWindowPos(window, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
        EXPECT_EQ(browser.calls,
                  (std::vector<std::string>{
                      "framed", "bounds 100,50 800x600 show " + std::to_string(test.start)}));
        EXPECT_EQ(placementOf(window).showCmd, static_cast<std::uint32_t>(test.start));
        EXPECT_EQ(sizeReports(window), test.reports);
    }
}

TEST_F(WindowState, BrowserResizesReachTheProcedureWithoutEcho) {
    minTrackSize = {620, 440};
    Window* window = makeWindow(100, 50, 800, 600);
    showWindow(window, SW_SHOWNORMAL);
    FakeBrowser browser;
    attachBrowserWindow(window, &browser);
    browser.calls.clear();
    log.clear();

    browserWindowResized(window, {10, 20, 1010, 720}, SW_SHOWNORMAL);
    browserWindowResized(window, {0, 0, 1920, 1050}, SW_SHOWMAXIMIZED);
    browserWindowResized(window, {}, SW_SHOWMINIMIZED);
    browserWindowResized(window, {0, 0, 1920, 1050}, SW_SHOWMAXIMIZED);
    EXPECT_EQ(sizeReports(window),
              (std::vector<SizeReport>{{SIZE_RESTORED, 1000, 700},
                                       {SIZE_MAXIMIZED, 1920, 1050},
                                       {SIZE_MINIMIZED, 0, 0},
                                       {SIZE_MAXIMIZED, 1920, 1050}}));
    EXPECT_EQ(placementOf(window).normalPosition, (Rect{10, 20, 1010, 720}));
    EXPECT_TRUE(browser.calls.empty());

    // Below the minimum, the browser is held at the minimum.
    browserWindowResized(window, {10, 20, 410, 320}, SW_SHOWNORMAL);
    EXPECT_EQ(browser.calls, std::vector<std::string>{"bounds 10,20 620x440 show 1"});
    EXPECT_EQ(clientRect(window), (Rect{0, 0, 620, 440}));
}

}  // namespace
}  // namespace quorva::test
