/*
 * Exercises how ProfileSlot::take hands out numbered profile folders under one data folder. A slot
 * holds its profile for as long as the object lives, or longer if a launched browser has inherited
 * its lock. The tests therefore steer the pool by resetting slots and killing the browser, then
 * look at which number the next take returns. They also cover the sweep of leftover message files
 * and the two ways a take fails here.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/webview2/chromium/browser_process.h"
#include "platform/webview2/chromium/hresults.h"
#include "platform/webview2/chromium/profile_slot.h"
#include "support/temp_dir.h"

namespace quorva::platform::chromium {
namespace {

namespace fs = std::filesystem;

// A failed take is reported here but does not stop the test, so the result may be null and callers
// assert it before use. The move is spelled out because a member of a local is not moved
// implicitly on return.
std::unique_ptr<ProfileSlot> take(const fs::path& data) {
    ProfileSlot::Taken taken = ProfileSlot::take(data.string());
    EXPECT_TRUE(taken.slot) << taken.problem;
    return std::move(taken.slot);
}

TEST(ProfileSlot, EachInstanceGetsItsOwnProfileAndAFreedOneIsReused) {
    test::TempDir scratch;
    const fs::path data = scratch.path() / "WebView2";
    auto first = take(data);
    auto second = take(data);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->profile(), (data / "instance-1").string());
    EXPECT_EQ(second->profile(), (data / "instance-2").string());
    // Resetting frees instance-1 while second still holds instance-2, so the next take must return
    // 1 and not go on to 3.
    first.reset();
    auto third = take(data);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->profile(), (data / "instance-1").string()) << "the pool does not grow";
}

TEST(ProfileSlot, SweepsOnlyTheMessageFilesOfInstancesThatAreGone) {
    test::TempDir scratch;
    const fs::path data = scratch.path() / "WebView2";
    auto live = take(data);
    auto gone = take(data);
    ASSERT_TRUE(live && gone);
    // Both paths are worked out while the slots are alive, as gone can't be asked after its reset.
    const fs::path liveFile = fs::path(live->messageFolderPath()) / "m0-aa.json";
    const fs::path goneFile = fs::path(gone->messageFolderPath()) / "m3-bb.json";
    std::ofstream(liveFile) << "{}";
    std::ofstream(goneFile) << "{}";
    gone.reset();
    auto next = take(data);
    ASSERT_TRUE(next);
    EXPECT_TRUE(fs::exists(liveFile)) << "a running instance's file stays";
    EXPECT_FALSE(fs::exists(goneFile)) << "the last user of the profile left it behind";
}

// The browser inherits the lock, so a profile stays taken while a browser still runs on it,
// even when the instance that started it has let go already.
TEST(ProfileSlot, StaysTakenWhileItsBrowserRuns) {
    test::TempDir scratch;
    const fs::path data = scratch.path() / "WebView2";
    auto slot = take(data);
    ASSERT_TRUE(slot);
    BrowserProcess::Pipes pipes;
    int error = 0;
    // The sleep stands in for a browser: it only has to stay alive and keep the inherited
    // descriptor open.
    auto browser = BrowserProcess::launch({"/bin/sleep", "30"}, {}, slot->lock(), pipes, error);
    ASSERT_TRUE(browser) << error;
    close(pipes.toBrowser);
    close(pipes.fromBrowser);
    // Must be read while the child runs; it shows that descriptor 5 in the child is the lock file
    // of this very profile.
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(browser->pid()) + "/fd/5"),
              data / "instance-1" / "instance.lock");
    slot.reset();
    auto meanwhile = take(data);
    ASSERT_TRUE(meanwhile);
    EXPECT_EQ(meanwhile->profile(), (data / "instance-2").string());
    // The next take follows with no wait, so the profile must be free again by the time kill
    // returns. The slot in meanwhile keeps instance-2 throughout.
    browser->kill();
    auto after = take(data);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->profile(), (data / "instance-1").string());
}

TEST(ProfileSlot, RefusesAProfileOpenToOthersAndAFullPool) {
    test::TempDir scratch;
    const fs::path data = scratch.path() / "WebView2";
    fs::create_directories(data / "instance-1");
    // Sets the mode outright, whatever the umask left. The take must fail on this folder and not
    // quietly move on to instance-2.
    chmod((data / "instance-1").c_str(), 0755);
    ProfileSlot::Taken refused = ProfileSlot::take(data.string());
    EXPECT_FALSE(refused.slot);
    EXPECT_EQ(refused.failure, ACCESS_DENIED);
    EXPECT_EQ(refused.problem,
              (data / "instance-1").string() + " is open to other users (mode 0755)");

    chmod((data / "instance-1").c_str(), 0700);
    // The vector keeps each slot alive; if they were dropped, every round would get instance-1
    // again and the pool would never fill.
    std::vector<std::unique_ptr<ProfileSlot>> all;
    for (int i = 0; i < ProfileSlot::COUNT; ++i) all.push_back(take(data));
    ProfileSlot::Taken full = ProfileSlot::take(data.string());
    EXPECT_FALSE(full.slot);
    EXPECT_EQ(full.failure, BUSY);
}

}  // namespace
}  // namespace quorva::platform::chromium
