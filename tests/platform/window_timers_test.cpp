#include <gtest/gtest.h>

#include "window_fixture.h"

namespace quorva::test {
namespace {

using WindowTimers = WindowFixture;

std::size_t ticks(Window* window, std::uintptr_t id) {
    std::size_t count = 0;
    for (const Received& entry : WindowFixture::received(window, WM_TIMER))
        if (entry.wParam == id) ++count;
    return count;
}

TEST_F(WindowTimers, FireRepeatedlyUntilKilled) {
    Window* window = makeWindow();
    onMessage = [](Window* target, unsigned message, WParam wParam, LParam) {
        if (message != WM_TIMER) return;
        // The third tick kills its timer from its own handler, as the host's timers do.
        if (wParam == 1 && ticks(target, 1) == 3) killTimer(target, 1);
        // Ten ticks of a timer as fast would have let timer 1 fire again, were it alive.
        if (wParam == 2 && ticks(target, 2) == 10) postQuitMessage(0);
    };
    setTimer(window, 1, 10);
    setTimer(window, 2, 10);

    EXPECT_EQ(runLoop(), 0);
    EXPECT_EQ(ticks(window, 1), 3u);
    EXPECT_EQ(ticks(window, 2), 10u);
}

TEST_F(WindowTimers, SettingARunningTimerRestartsItsDelay) {
    Window* window = makeWindow();
    // Timer 1 (300 ms) is set again on each of 60 ticks of timer 2 (10 ms), which together
    // outlast its delay; only once they stop may it fire.
    onMessage = [](Window* target, unsigned message, WParam wParam, LParam) {
        if (message != WM_TIMER) return;
        if (wParam == 2 && ticks(target, 2) < 60) setTimer(target, 1, 300);
        if (wParam == 2 && ticks(target, 2) == 60) killTimer(target, 2);
        if (wParam == 1) postQuitMessage(ticks(target, 2) == 60 ? 0 : 1);
    };
    setTimer(window, 1, 300);
    setTimer(window, 2, 10);

    EXPECT_EQ(runLoop(), 0) << "timer 1 fired while it was being restarted";
    EXPECT_EQ(ticks(window, 1), 1u);
}

TEST_F(WindowTimers, TimersOfOneIdOnTwoWindowsAreTwoTimers) {
    Window* first = makeWindow();
    Window* second = makeWindow();
    onMessage = [second](Window* target, unsigned message, WParam, LParam) {
        if (message == WM_TIMER && target == second) postQuitMessage(0);
    };
    setTimer(first, 1, 10);
    setTimer(second, 1, 20);
    killTimer(first, 1);

    EXPECT_EQ(runLoop(), 0);
    EXPECT_EQ(ticks(first, 1), 0u);
    EXPECT_EQ(ticks(second, 1), 1u);
}

}  // namespace
}  // namespace quorva::test
