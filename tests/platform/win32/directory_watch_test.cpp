/*
 * Drives the folder watch against a real temporary folder: a test changes a file, then waits in
 * batches until the file's name turns up. A wait ends with changes, an overflow, the stop event or
 * a failure, and the fixture owns both the watch and the event.
 */
#include "platform/directory_watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "support/win32/temp_folder.h"

namespace quorva::platform {
namespace {

namespace fs = std::filesystem;

class Win32DirectoryWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write(u"a.md", "a");
        stop = createSignalEvent();
        watch = openDirectoryWatch(dir.path());
        // A fatal failure here skips the test body, yet TearDown still runs and gets whatever was
        // opened.
        ASSERT_NE(stop, nullptr);
        ASSERT_NE(watch, nullptr);
    }

    void TearDown() override {
        closeDirectoryWatch(watch);
        closeSignalEvent(stop);
    }

    // Collects batches until one names `name`; the watch records from its opening on, so a
    // change made before the first wait is not lost.
    bool sawChangeOf(const std::u16string& name) {
        std::vector<std::u16string> names;
        for (int batch = 0; batch < 20; ++batch) {
            const WatchWait result = waitForDirectoryChanges(watch, stop, names);
            // After an overflow the list cannot be relied on to hold the name, so the change
            // counts as seen.
            if (result == WatchWait::Overflow) return true;
            if (result != WatchWait::Changes) return false;
            if (std::find(names.begin(), names.end(), name) != names.end()) return true;
        }
        return false;
    }

    test::TempFolder dir;
    SignalEvent* stop = nullptr;
    DirectoryWatch* watch = nullptr;
};

TEST_F(Win32DirectoryWatchTest, WritesRenamesOntoAndDeletesAreReported) {
    dir.write(u"a.md", "written in place");
    EXPECT_TRUE(sawChangeOf(u"a.md"));

    dir.write(u"a.md.tmp", "renamed onto it");
    // The name looked for is the target's, and whole names are compared, so `a.md.tmp` alone does
    // not count.
    fs::rename(fs::path(dir / u"a.md.tmp"), fs::path(dir / u"a.md"));
    EXPECT_TRUE(sawChangeOf(u"a.md"));

    fs::remove(fs::path(dir / u"a.md"));
    EXPECT_TRUE(sawChangeOf(u"a.md"));
}

TEST_F(Win32DirectoryWatchTest, NamesKeepTheirUnicodeSpelling) {
    dir.write(u"Ä ö.md", "x");
    EXPECT_TRUE(sawChangeOf(u"Ä ö.md"));
}

TEST_F(Win32DirectoryWatchTest, TheStopEventEndsAWaitFromAnotherThread) {
    std::thread stopper([this] {
        // Gives the main thread time to enter the wait; an event set earlier would end it just the
        // same.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        setSignalEvent(stop);
    });
    std::vector<std::u16string> names;
    EXPECT_EQ(waitForDirectoryChanges(watch, stop, names), WatchWait::Stopped);
    stopper.join();
    // Manual reset: every later wait sees it too.
    EXPECT_EQ(waitForDirectoryChanges(watch, stop, names), WatchWait::Stopped);
}

TEST(Win32DirectoryWatchOpenTest, MissingFoldersAndFilesCannotBeWatched) {
    test::TempFolder dir;
    dir.write(u"file.md", "x");
    EXPECT_EQ(openDirectoryWatch(dir / u"missing"), nullptr);
    EXPECT_EQ(openDirectoryWatch(dir / u"file.md"), nullptr);
    std::vector<std::u16string> names;
    // Without a watch the call reports failure instead of blocking.
    EXPECT_EQ(waitForDirectoryChanges(nullptr, nullptr, names), WatchWait::Failed);
}

}  // namespace
}  // namespace quorva::platform
