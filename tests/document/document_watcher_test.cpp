/*
 * Runs a real watcher thread against files in a temporary volume and listens for the window
 * messages it posts. A test starts the watch with an identifier, waits until the thread answers,
 * changes files and then looks for a notice or for silence. Received identifiers collect in one
 * static list, so tests clear it or look only at its last element. Silence is proved by a timeout,
 * which means something only after the watch is known to be armed.
 */
#include "document/document_watcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "actions/window_messages.h"
#include "platform/window.h"
#include "support/notice_window.h"
#include "support/volumes.h"

namespace quorva {
namespace {

using namespace platform;
namespace fs = std::filesystem;

class DocumentWatcherTest : public ::testing::Test {
protected:
    void SetUp() override { volumes.write("c/docs/a.md", "# a"); }
    // Stops the thread while the window it posts to still exists, also when an ASSERT has ended
    // the test early.
    void TearDown() override { watcher.stop(); }

    bool nextNotice(unsigned milliseconds = 5000) { return noticeWindow.nextNotice(milliseconds); }

    fs::path docs() const { return volumes.root() / "c" / "docs"; }

    // The thread opens the folder on its own time: touch the document until the watch
    // answers, then let the rest of that save's notices pass.
    void waitUntilArmed(std::string_view relative) {
        ASSERT_TRUE(noticeWindow.waitUntilArmed(
            [&](int attempt) { volumes.write(relative, "touch " + std::to_string(attempt)); }))
            << "the watch never answered";
    }

    test::TestVolumes volumes;
    test::NoticeWindow noticeWindow{WM_APP_DOCUMENT_CHANGED};
    Window* window = noticeWindow.window;
    std::vector<WParam>& notices = test::NoticeWindow::notices;
    // Declared last so that it is destroyed first, before the window and the folders it works
    // with.
    DocumentWatcher watcher{WM_APP_DOCUMENT_CHANGED};
};

TEST_F(DocumentWatcherTest, EveryWayOfSavingGivesANotice) {
    watcher.start(window, u"C:\\docs\\a.md", 42);
    ASSERT_TRUE(watcher.running());
    waitUntilArmed("c/docs/a.md");

    volumes.write("c/docs/a.md", "# in place");
    ASSERT_TRUE(nextNotice());
    // The notice carries the number given to start, which tells notices of one watch from those of
    // another.
    EXPECT_EQ(notices.back(), 42u);

    volumes.write("c/docs/a.md.tmp", "# renamed onto it");
    // Waits for 300 ms of quiet, so that a late notice from the earlier write cannot pass for the
    // one the rename must cause.
    while (nextNotice(300)) {}  // the temporary file's own events name another file
    notices.clear();
    fs::rename(docs() / "a.md.tmp", docs() / "a.md");
    EXPECT_TRUE(nextNotice());

    fs::remove(docs() / "a.md");
    EXPECT_TRUE(nextNotice());
}

TEST_F(DocumentWatcherTest, OtherFilesAndSubfoldersStayQuiet) {
    fs::create_directories(docs() / "sub");
    watcher.start(window, u"C:\\docs\\a.md", 1);
    waitUntilArmed("c/docs/a.md");
    volumes.write("c/docs/b.md", "other");
    volumes.write("c/docs/sub/a.md", "same name, deeper");
    EXPECT_FALSE(nextNotice(400));
}

TEST_F(DocumentWatcherTest, AsciiCaseFoldsButOtherCaseDoesNot) {
    // Two separate files: outside ASCII, names that differ in letter case count as different.
    volumes.write("c/docs/Ä.md", "x");
    watcher.start(window, u"C:\\docs\\ä.md", 3);
    waitUntilArmed("c/docs/ä.md");
    volumes.write("c/docs/Ä.md", "y");
    EXPECT_FALSE(nextNotice(400));

    // Starting again needs no stop in between.
    watcher.start(window, u"C:\\docs\\A.MD", 4);
    waitUntilArmed("c/docs/a.md");
    volumes.write("c/docs/A.MD", "another file whose name folds the same way");
    ASSERT_TRUE(nextNotice());
    EXPECT_EQ(notices.back(), 4u);
}

TEST_F(DocumentWatcherTest, DocumentAtTheRootOfADriveIsWatched) {
    volumes.write("c/top.md", "x");
    watcher.start(window, u"C:\\top.md", 5);
    waitUntilArmed("c/top.md");
}

TEST_F(DocumentWatcherTest, OnlyLocalDocumentsBelowARootAreWatched) {
    // A WSL path, a bare root, a network share and an empty path each leave the watcher not
    // running, with no error to handle.
    for (const char16_t* path : {u"\\\\wsl$\\Ubuntu\\a.md", u"C:\\", u"\\\\server\\share\\a.md", u""}) {
        watcher.start(window, path, 1);
        EXPECT_FALSE(watcher.running());
    }
    // Stopping twice, or without a running watch, must do nothing.
    watcher.stop();
    watcher.stop();
    EXPECT_FALSE(watcher.running());
}

TEST_F(DocumentWatcherTest, RestartLeavesOneWatchOnTheNewDocument) {
    volumes.write("c/other/b.md", "b");
    watcher.start(window, u"C:\\docs\\a.md", 1);
    watcher.start(window, u"C:\\other\\b.md", 2);
    waitUntilArmed("c/other/b.md");
    volumes.write("c/docs/a.md", "old document changes");
    EXPECT_FALSE(nextNotice(400));
    volumes.write("c/other/b.md", "new document changes");
    ASSERT_TRUE(nextNotice());
    // The first watch had identifier 1, so a 2 shows the notice came from the second.
    EXPECT_EQ(notices.back(), 2u);
}

TEST_F(DocumentWatcherTest, DeletedFolderEndsTheWatchSilently) {
    watcher.start(window, u"C:\\docs\\a.md", 1);
    waitUntilArmed("c/docs/a.md");
    fs::remove(docs() / "a.md");
    EXPECT_TRUE(nextNotice()) << "deleting the document is a change";
    // Lets the notices of the deletion run out, so that the next check sees only what removing the
    // folder causes.
    while (nextNotice(200)) {}
    notices.clear();
    fs::remove_all(docs());
    EXPECT_FALSE(nextNotice(400));
    // running() tells whether a thread still has to be joined, not whether it is still watching.
    EXPECT_TRUE(watcher.running()) << "the thread ended by itself; stop joins it";
    watcher.stop();
    EXPECT_FALSE(watcher.running());

    volumes.write("c/docs/a.md", "back");
    watcher.start(window, u"C:\\docs\\a.md", 2);
    waitUntilArmed("c/docs/a.md");
}

}  // namespace
}  // namespace quorva
