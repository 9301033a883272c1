// Windows whose procedure records every message, and a message loop that cannot hang: a
// safety timer ends it, failing the test, when the test's own quit never comes. It empties
// the queue too, since the quit waits for the queue to drain.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/window.h"

namespace quorva::test {

using namespace quorva::platform;

struct Received {
    Window* window = nullptr;
    unsigned message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
};

class WindowFixture : public ::testing::Test {
public:
    static constexpr std::uintptr_t SAFETY_TIMER = 0xDEAD;

    static inline std::vector<Received> log;
    // Runs after the message is recorded.
    static inline std::function<void(Window*, unsigned, WParam, LParam)> onMessage;
    static inline Point minTrackSize;
    static inline bool timedOut = false;
    static inline std::vector<Window*> windows;  // made by this test

    static LResult procedure(Window* window, unsigned message, WParam wParam, LParam lParam) {
        log.push_back({window, message, wParam, lParam});
        if (message == WM_GETMINMAXINFO)
            reinterpret_cast<MinMaxInfo*>(lParam)->minTrackSize = minTrackSize;
        if (message == WM_TIMER && wParam == SAFETY_TIMER) {
            timedOut = true;
            Message stuck;
            for (Window* made : windows)
                while (peekMessage(made, 0, ~0u, stuck)) {}
            postQuitMessage(-1);
        }
        if (onMessage) onMessage(window, message, wParam, lParam);
        return defWindowProc(window, message, wParam, lParam);
    }

    static std::vector<Received> received(Window* window, unsigned message) {
        std::vector<Received> found;
        for (const Received& entry : log)
            if (entry.window == window && entry.message == message) found.push_back(entry);
        return found;
    }

    static std::vector<WParam> wParams(Window* window, unsigned message) {
        std::vector<WParam> values;
        for (const Received& entry : received(window, message)) values.push_back(entry.wParam);
        return values;
    }

protected:
    void SetUp() override {
        registerWindowClass({u"Test.Recorder", procedure});
        log.clear();
        onMessage = nullptr;
        minTrackSize = {};
        timedOut = false;
        guard = makeWindow();
    }

    void TearDown() override {
        onMessage = nullptr;
        for (Window* window : windows) destroyWindow(window);
        windows.clear();
    }

    Window* makeWindow(int x = 100, int y = 50, int width = 800, int height = 600) {
        Window* window = createWindow(WS_EX_ACCEPTFILES, u"Test.Recorder", u"Test",
                                      WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y, width, height);
        windows.push_back(window);
        return window;
    }

    int runLoop() {
        setTimer(guard, SAFETY_TIMER, 10000);
        const int code = runMessageLoop();
        killTimer(guard, SAFETY_TIMER);
        EXPECT_FALSE(timedOut) << "the loop was ended by the safety timer";
        return code;
    }

    Window* guard = nullptr;
};

}  // namespace quorva::test
