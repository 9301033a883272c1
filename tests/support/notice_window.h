// A window that records the wParam of every notice one message brings, and waits for the
// next one through the real message loop.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/window.h"

namespace quorva::test {

class NoticeWindow {
public:
    explicit NoticeWindow(unsigned message) {
        notices.clear();
        watched = message;
        platform::registerWindowClass({u"Test.Notices", procedure, 0});
        window = platform::createWindow(0, u"Test.Notices", u"", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600);
    }

    ~NoticeWindow() {
        platform::destroyWindow(window);
        // Whatever is still queued goes with this window.
        platform::postQuitMessage(0);
        platform::runMessageLoop();
    }

    NoticeWindow(const NoticeWindow&) = delete;
    NoticeWindow& operator=(const NoticeWindow&) = delete;

    // Runs the loop until a notice arrives; false when `milliseconds` pass without one.
    bool nextNotice(unsigned milliseconds = 5000) {
        const std::size_t before = notices.size();
        waiting = true;
        platform::setTimer(window, QUIET_TIMER, milliseconds);
        platform::runMessageLoop();
        platform::killTimer(window, QUIET_TIMER);
        return notices.size() > before;
    }

    // Lets the rest of one change's notices pass, then forgets them all.
    void settle() {
        while (nextNotice(200)) {}
        notices.clear();
    }

    // A watch starts on its own time: `touch(attempt)` changes the watched file until a
    // notice comes. False when none ever does.
    template <class Touch>
    bool waitUntilArmed(Touch touch) {
        bool armed = false;
        for (int attempt = 0; attempt < 50 && !armed; ++attempt) {
            touch(attempt);
            armed = nextNotice(100);
        }
        settle();
        return armed;
    }

    platform::Window* window = nullptr;
    static inline std::vector<platform::WParam> notices;

private:
    static constexpr std::uintptr_t QUIET_TIMER = 1;
    static inline unsigned watched = 0;
    static inline bool waiting = false;

    static platform::LResult procedure(platform::Window* window, unsigned message, platform::WParam wParam,
                                       platform::LParam lParam) {
        if (message != watched && message != WM_TIMER)
            return platform::defWindowProc(window, message, wParam, lParam);
        if (message == watched) notices.push_back(wParam);
        // One quit per wait, however many notices a change brings.
        if (waiting) {
            waiting = false;
            platform::postQuitMessage(0);
        }
        return 0;
    }
};

}  // namespace quorva::test
