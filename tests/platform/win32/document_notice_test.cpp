// The watcher's notices reach the window's thread through the Win32 message loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "actions/window_messages.h"
#include "document/document_watcher.h"
#include "support/notice_window.h"
#include "support/win32/temp_folder.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;

TEST(Win32DocumentNoticeTest, AWriteARenameOntoAndADeleteEachReachTheWindow) {
    test::TempFolder dir;
    dir.write(u"a.md", "# a");
    test::NoticeWindow noticeWindow(WM_APP_DOCUMENT_CHANGED);
    ASSERT_NE(noticeWindow.window, nullptr);
    // Declared after the window, so it is destroyed first, also when an assertion leaves the test
    // early.
    DocumentWatcher watcher{WM_APP_DOCUMENT_CHANGED};
    watcher.start(noticeWindow.window, dir / u"a.md", 42);
    ASSERT_TRUE(noticeWindow.waitUntilArmed([&](int attempt) { dir.write(u"a.md", "touch " + std::to_string(attempt)); }));

    dir.write(u"a.md", "# in place");
    ASSERT_TRUE(noticeWindow.nextNotice());
    // The value given to `start` comes back with the notice, so a receiver can tell which start it
    // belongs to.
    EXPECT_EQ(noticeWindow.notices.back(), 42u);
    noticeWindow.settle();

    dir.write(u"a.md.tmp", "# renamed onto it");
    noticeWindow.settle();  // the temporary file names another file
    fs::rename(fs::path(dir / u"a.md.tmp"), fs::path(dir / u"a.md"));
    // The notice follows from the target's name, though the bytes were written under another.
    EXPECT_TRUE(noticeWindow.nextNotice());
    noticeWindow.settle();

    dir.write(u"b.md", "another file");
    // Same folder, other file: no notice may come, so this wait has to run out. 400 keeps it
    // bounded.
    EXPECT_FALSE(noticeWindow.nextNotice(400));

    fs::remove(fs::path(dir / u"a.md"));
    EXPECT_TRUE(noticeWindow.nextNotice());
    watcher.stop();
}

}  // namespace
}  // namespace quorva
