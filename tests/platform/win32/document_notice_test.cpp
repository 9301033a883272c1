// The watcher's notices reach the window's thread through the Win32 message loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "actions/window_messages.h"
#include "document/document_watcher.h"
#include "platform/window.h"
#include "support/win32/temp_folder.h"

namespace quorva {
namespace {

using namespace platform;
namespace fs = std::filesystem;

class Win32DocumentNoticeTest : public ::testing::Test {
protected:
    static constexpr std::uintptr_t QUIET_TIMER = 1;
    static inline std::vector<WParam> notices;
    static inline bool waiting = false;

    static LResult procedure(Window* window, unsigned message, WParam wParam, LParam lParam) {
        if (message != WM_APP_DOCUMENT_CHANGED && message != WM_TIMER)
            return defWindowProc(window, message, wParam, lParam);
        if (message == WM_APP_DOCUMENT_CHANGED) notices.push_back(wParam);
        // One quit per wait, however many notices a save brings.
        if (waiting) {
            waiting = false;
            postQuitMessage(0);
        }
        return 0;
    }

    void SetUp() override {
        notices.clear();
        registerWindowClass({u"Test.DocumentNotice", procedure, 0});
        window = createWindow(0, u"Test.DocumentNotice", u"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200);
        ASSERT_NE(window, nullptr);
        dir.write(u"a.md", "# a");
    }

    void TearDown() override {
        watcher.stop();
        destroyWindow(window);
    }

    // Runs the loop until a notice arrives or `milliseconds` pass without one.
    bool noticed(unsigned milliseconds) {
        const std::size_t before = notices.size();
        waiting = true;
        setTimer(window, QUIET_TIMER, milliseconds);
        runMessageLoop();
        killTimer(window, QUIET_TIMER);
        return notices.size() > before;
    }

    // Lets the rest of one save's notices pass.
    void settle() {
        while (noticed(200)) {}
        notices.clear();
    }

    test::TempFolder dir;
    Window* window = nullptr;
    DocumentWatcher watcher{WM_APP_DOCUMENT_CHANGED};
};

TEST_F(Win32DocumentNoticeTest, AWriteARenameOntoAndADeleteEachReachTheWindow) {
    watcher.start(window, dir / u"a.md", 42);
    // The thread opens the folder on its own time: touch the document until it answers.
    bool armed = false;
    for (int attempt = 0; attempt < 50 && !armed; ++attempt) {
        dir.write(u"a.md", "touch " + std::to_string(attempt));
        armed = noticed(100);
    }
    ASSERT_TRUE(armed);
    settle();

    dir.write(u"a.md", "# in place");
    ASSERT_TRUE(noticed(5000));
    EXPECT_EQ(notices.back(), 42u);
    settle();

    dir.write(u"a.md.tmp", "# renamed onto it");
    settle();  // the temporary file names another file
    fs::rename(fs::path(dir / u"a.md.tmp"), fs::path(dir / u"a.md"));
    EXPECT_TRUE(noticed(5000));
    settle();

    dir.write(u"b.md", "another file");
    EXPECT_FALSE(noticed(400));

    fs::remove(fs::path(dir / u"a.md"));
    EXPECT_TRUE(noticed(5000));
}

}  // namespace
}  // namespace quorva
