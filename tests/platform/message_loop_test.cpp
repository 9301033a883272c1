/*
 * Exercises the window message queue: posting, peeking, timers, quitting, nested loops and
 * destroying windows. Tests post messages, run the loop until a quit ends it, and then compare
 * what the fixture recorded for each window. The onMessage hook decides when to quit, so a test
 * that replaces it must provide its own way out or the loop would not return.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "window_fixture.h"

namespace quorva::test {
namespace {

constexpr unsigned MSG_A = WM_APP + 1;
constexpr unsigned MSG_B = WM_APP + 2;
constexpr unsigned MSG_QUIT = WM_APP + 99;  // wParam: the exit code

class MessageLoop : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // Set after the base SetUp, as the default for tests that install no hook of their own.
        onMessage = quitOnRequest;
    }

    static void quitOnRequest(Window*, unsigned message, WParam wParam, LParam) {
        if (message == MSG_QUIT) postQuitMessage(static_cast<int>(wParam));
    }
};

TEST_F(MessageLoop, DispatchesInOrderAndQuitsOnlyOnceTheQueueIsEmpty) {
    Window* window = makeWindow();
    onMessage = [](Window*, unsigned message, WParam wParam, LParam) {
        // The quit is asked for at the second message, yet 3 and 4 are still delivered: the loop
        // returns 7 once nothing is left in the queue.
        if (message == MSG_A && wParam == 2) postQuitMessage(7);
        quitOnRequest(nullptr, message, wParam, 0);
    };
    for (WParam i = 1; i <= 4; ++i) ASSERT_TRUE(postMessage(window, MSG_A, i, 0));

    EXPECT_EQ(runLoop(), 7);
    EXPECT_EQ(wParams(window, MSG_A), (std::vector<WParam>{1, 2, 3, 4}));

    // The quit was taken: the loop runs again until the next one.
    ASSERT_TRUE(postMessage(window, MSG_B, 5, 0));
    ASSERT_TRUE(postMessage(window, MSG_QUIT, 3, 0));
    EXPECT_EQ(runLoop(), 3);
    EXPECT_EQ(wParams(window, MSG_B), (std::vector<WParam>{5}));
}

TEST_F(MessageLoop, QuitPostedBeforeTheLoopEndsItAtOnce) {
    Window* window = makeWindow();
    onMessage = [](Window*, unsigned message, WParam, LParam) {
        if (message == WM_DESTROY) postQuitMessage(0);
    };
    // WM_DESTROY is handled during this call, so the quit is already waiting when the loop starts.
    ASSERT_TRUE(destroyWindow(window));
    EXPECT_EQ(runLoop(), 0);
}

TEST_F(MessageLoop, PostsFromAnotherThreadWakeTheLoop) {
    Window* window = makeWindow();
    std::thread poster([window] {
        // Let the loop fall asleep first, so only the wake-up can bring the posts in.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // MSG_QUIT is posted after all 200, so the loop cannot end before they have been delivered
        // in order.
        for (WParam i = 0; i < 200; ++i) postMessage(window, MSG_A, i, 0);
        postMessage(window, MSG_QUIT, 0, 0);
    });
    EXPECT_EQ(runLoop(), 0);
    // A thread that is still joinable when destroyed ends the program, so the join comes before
    // the checks.
    poster.join();

    std::vector<WParam> expected;
    for (WParam i = 0; i < 200; ++i) expected.push_back(i);
    EXPECT_EQ(wParams(window, MSG_A), expected);
}

TEST_F(MessageLoop, PeekTakesTheOldestOfThatWindowAndRangeOnly) {
    Window* window = makeWindow();
    Window* other = makeWindow();
    postMessage(window, MSG_B, 1, 0);
    postMessage(other, MSG_A, 2, 0);
    postMessage(window, MSG_A, 3, 0);
    postMessage(window, MSG_A, 4, 0);
    postMessage(window, MSG_B, 5, 0);

    const std::size_t seenBefore = log.size();
    Message taken;
    // The same value as lower and upper bound picks out MSG_A alone. The older MSG_B of this
    // window and the older MSG_A of the other one are passed over, so 3 comes first.
    ASSERT_TRUE(peekMessage(window, MSG_A, MSG_A, taken));
    EXPECT_EQ(taken.message, MSG_A);
    EXPECT_EQ(taken.wParam, 3u);
    ASSERT_TRUE(peekMessage(window, MSG_A, MSG_A, taken));
    EXPECT_EQ(taken.wParam, 4u);
    EXPECT_FALSE(peekMessage(window, MSG_A, MSG_A, taken));
    // The wider range now reaches MSG_B, and 1 is older than 5.
    ASSERT_TRUE(peekMessage(window, MSG_A, MSG_B, taken));
    EXPECT_EQ(taken.message, MSG_B);
    EXPECT_EQ(taken.wParam, 1u);
    EXPECT_EQ(log.size(), seenBefore) << "peeking runs nothing";

    postMessage(window, MSG_QUIT, 0, 0);
    // Delivers what peeking left behind: 5 for this window and 2 for the other.
    EXPECT_EQ(runLoop(), 0);
    EXPECT_TRUE(received(window, MSG_A).empty());
    EXPECT_EQ(wParams(window, MSG_B), (std::vector<WParam>{5}));
    EXPECT_EQ(wParams(other, MSG_A), (std::vector<WParam>{2}));
}

// A modal dialog runs a loop of its own inside a message handler; posts keep arriving there.
TEST_F(MessageLoop, NestedLoopKeepsDispatching) {
    Window* window = makeWindow();
    // Static, so the lambda can use it without a capture. It is reset on the next line because a
    // static keeps its value when the test is repeated.
    static int nestedCode;
    nestedCode = 0;
    onMessage = [](Window* target, unsigned message, WParam wParam, LParam lParam) {
        if (message == MSG_A) {
            postMessage(target, MSG_B, 0, 0);
            // The inner loop delivers MSG_B, whose quit with code 5 ends this loop alone. The
            // outer one goes on until MSG_QUIT arrives with code 1.
            nestedCode = runMessageLoop();
            postMessage(target, MSG_QUIT, 1, 0);
        }
        if (message == MSG_B) postQuitMessage(5);
        quitOnRequest(target, message, wParam, lParam);
    };
    postMessage(window, MSG_A, 0, 0);

    EXPECT_EQ(runLoop(), 1);
    EXPECT_EQ(nestedCode, 5);
    EXPECT_EQ(received(window, MSG_B).size(), 1u);
}

TEST_F(MessageLoop, DestroyedWindowGetsNothingMore) {
    Window* doomed = makeWindow();
    Window* survivor = makeWindow();
    postMessage(doomed, MSG_A, 1, 0);
    setTimer(doomed, 1, 10);
    onMessage = [doomed, survivor](Window* target, unsigned message, WParam wParam, LParam) {
        // Posting while the window is being destroyed must not leave a message behind either.
        if (target == doomed && message == WM_DESTROY) postMessage(doomed, MSG_A, 2, 0);
        // Enough survivor ticks for the doomed timer to have fired had it lived.
        if (target == survivor && message == WM_TIMER && received(survivor, WM_TIMER).size() == 5)
            postQuitMessage(0);
    };

    ASSERT_TRUE(destroyWindow(doomed));
    EXPECT_FALSE(isWindow(doomed));
    EXPECT_FALSE(destroyWindow(doomed));
    EXPECT_FALSE(postMessage(doomed, MSG_A, 3, 0));
    Message left;
    // The bounds 0 and ~0u cover the full range of message numbers.
    EXPECT_FALSE(peekMessage(doomed, 0, ~0u, left)) << "its queued messages were dropped";
    EXPECT_EQ(sendMessage(doomed, MSG_B, 0, 0), 0);
    // A timer set for a destroyed window must never fire; the survivor's timer, with the same
    // interval, measures the wait.
    setTimer(doomed, 2, 10);
    setTimer(survivor, 1, 10);

    EXPECT_EQ(runLoop(), 0);
    EXPECT_EQ(received(doomed, WM_DESTROY).size(), 1u);
    EXPECT_TRUE(received(doomed, MSG_A).empty());
    EXPECT_TRUE(received(doomed, MSG_B).empty());
    EXPECT_TRUE(received(doomed, WM_TIMER).empty());
}

TEST_F(MessageLoop, CloseDestroysThroughTheDefaultProcedure) {
    Window* window = makeWindow();
    // A message without default handling gives 0 and leaves the window alone, unlike WM_CLOSE
    // below.
    EXPECT_EQ(defWindowProc(window, WM_SIZE, 0, 0), 0);
    EXPECT_TRUE(isWindow(window));
    defWindowProc(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(isWindow(window));
    EXPECT_EQ(received(window, WM_DESTROY).size(), 1u);
}

TEST_F(MessageLoop, WindowsComeOnlyFromRegisteredClasses) {
    EXPECT_EQ(createWindow(0, u"Test.Unknown", u"", 0, 0, 0, 10, 10), nullptr);
    // This name is already taken by the class the fixture's windows use, so registering it again
    // is refused.
    EXPECT_FALSE(registerWindowClass({u"Test.Recorder", procedure}));
    EXPECT_FALSE(registerWindowClass({u"Test.NoProcedure", nullptr}));
    EXPECT_FALSE(isWindow(nullptr));
    EXPECT_FALSE(postMessage(nullptr, MSG_A, 0, 0));
}

}  // namespace
}  // namespace quorva::test
