/*
 * Checks that openPrivateFolder hands out a descriptor only for a real folder that belongs to the
 * current user and is closed to everyone else. A table prepares one state of the path per case,
 * opens it, and compares either the resulting mode or the exact problem text. Foreign ownership
 * has its own test, because setting it up takes root.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/webview2/chromium/private_folder.h"
#include "support/temp_dir.h"

namespace quorva::platform::chromium {
namespace {

namespace fs = std::filesystem;

// Keeps the permission bits and drops the file type. A failed stat gives 0, which can't pass for
// the expected 0700.
mode_t modeOf(const fs::path& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(PrivateFolder, TakesOnlyAFolderOfThisUserClosedToOthers) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> prepare;
        const char* problem;  // nothing: taken
    } cases[] = {
        {"missing: made private", [](const fs::path&) {}, nullptr},
        {"private already", [](const fs::path& p) { mkdir(p.c_str(), 0700); }, nullptr},
        {"readable by all", [](const fs::path& p) { mkdir(p.c_str(), 0755); },
         "is open to other users (mode 0755)"},
        {"group may write",
         [](const fs::path& p) {
             // mkdir's mode is cut by the umask, which commonly removes group write; chmod is not,
             // so the folder really ends up 0770.
             mkdir(p.c_str(), 0700);
             chmod(p.c_str(), 0770);
         },
         "is open to other users (mode 0770)"},
        {"a link to a private folder",
         [](const fs::path& p) {
             // The target is itself private, so the link is the only ground for refusal.
             mkdir((p.string() + "-real").c_str(), 0700);
             fs::create_directory_symlink(p.string() + "-real", p);
         },
         "is a symbolic link"},
        {"a dangling link",
         [](const fs::path& p) { fs::create_directory_symlink(p.string() + "-nowhere", p); },
         "is a symbolic link"},
        {"a file", [](const fs::path& p) { std::ofstream(p) << "x"; }, "is not a folder"},
    };
    for (const auto& c : cases) {
        // A new scratch folder per case, since every case uses the same name "profile".
        test::TempDir scratch;
        const fs::path folder = scratch.path() / "profile";
        c.prepare(folder);
        const PrivateFolder opened = openPrivateFolder(AT_FDCWD, folder.string());
        if (c.problem == nullptr) {
            EXPECT_TRUE(opened.fd) << c.what << ": " << opened.problem;
            EXPECT_EQ(modeOf(folder), 0700u) << c.what;
        } else {
            EXPECT_FALSE(opened.fd) << c.what;
            EXPECT_EQ(opened.problem, folder.string() + " " + c.problem) << c.what;
        }
    }
}

// The mode is 0700, so the owner is the only thing wrong. The folder is named relative to the
// parent descriptor, and the problem text repeats the name as passed, without the scratch path.
TEST(PrivateFolder, RefusesAFolderOfAnotherUser) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a folder away";
    test::TempDir scratch;
    ASSERT_EQ(mkdir((scratch.path() / "profile").c_str(), 0700), 0);
    ASSERT_EQ(chown((scratch.path() / "profile").c_str(), 65534, 65534), 0);
    const int parent = open(scratch.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const PrivateFolder opened = openPrivateFolder(parent, "profile");
    close(parent);
    EXPECT_FALSE(opened.fd);
    EXPECT_EQ(opened.problem, "profile belongs to another user");
}

}  // namespace
}  // namespace quorva::platform::chromium
