/*
 * Checks what a process learns about its surroundings: its arguments, its own path and the folder
 * for its data, each turned from a host path into a Windows one. The drive map and environment
 * variables are replaced for a limited scope, since the results depend on both.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/volumes.h"

namespace quorva::platform {
namespace {

constexpr const char* SAMPLE_VOLUMES = R"({"drives": {"C": "/srv/c"}, "wsl": {"Ubuntu": "/var/wsl/ubuntu"}})";

TEST(ProcessTest, AbsoluteArgumentsArriveInWindowsFormAndRelativeOnesUnchanged) {
    const test::ScopedDriveMap map(SAMPLE_VOLUMES);
    // The strings own writable storage, because argv holds char* and not const char*. They must
    // outlive the call that reads them.
    std::string arguments[] = {"kestrune", "/srv/c/docs/a.md", "/var/wsl/ubuntu/b.md", "notes/ä.md",
                               "/srv/c/bad\\name.md", "/tmp/\xFF.md"};
    char* argv[] = {arguments[0].data(), arguments[1].data(), arguments[2].data(),
                    arguments[3].data(), arguments[4].data(), arguments[5].data(), nullptr};
    setCommandLine(6, argv);
    const std::vector<std::u16string> expected = {
        u"kestrune",
        u"C:\\docs\\a.md",
        u"\\\\wsl.localhost\\Ubuntu\\b.md",
        u"notes/ä.md",
        // Not expressible in Windows form: left as it came, for the host to refuse.
        u"/srv/c/bad\\name.md",
        u"/tmp/\uFFFD.md",
    };
    EXPECT_EQ(commandLineArguments(), expected);
}

TEST(ProcessTest, ModuleFileNameIsTheExecutableInWindowsForm) {
    // With no drives mapped, the host's own root under Z: is what remains for the executable.
    const test::ScopedDriveMap map("{}");
    const std::u16string module = moduleFileName();
    EXPECT_TRUE(module.starts_with(u"Z:\\")) << std::string(module.begin(), module.end());
    EXPECT_TRUE(module.ends_with(u"\\test_platform")) << std::string(module.begin(), module.end());
}

// Sets or clears an environment variable for one scope.
class ScopedEnvironment {
public:
    // Keeps the pointer to the name without copying it, so the name must outlive the object. The
    // old value is saved before it is replaced; a null value clears the variable.
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // An empty saved_ means the variable was not set before, which differs from set but blank, so
    // it is removed again.
    ~ScopedEnvironment() { saved_ ? ::setenv(name_, saved_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

struct DataFolderCase {
    const char* dataHome;
    const char* home;
    std::optional<std::u16string> folder;
};

TEST(ProcessTest, LocalAppDataFolderFollowsXdgDataHomeThenHome) {
    const test::ScopedDriveMap map(SAMPLE_VOLUMES);
    // A missing, empty or relative XDG_DATA_HOME falls back to .local/share below HOME, and a
    // trailing slash on HOME is not doubled. An absolute one without a Windows form fails
    // outright, although HOME would have worked.
    const DataFolderCase cases[] = {
        {"/srv/c/data", "/srv/c/home", u"C:\\data"},
        {nullptr, "/srv/c/home", u"C:\\home\\.local\\share"},
        {"relative/data", "/var/wsl/ubuntu/home/u", u"\\\\wsl.localhost\\Ubuntu\\home\\u\\.local\\share"},
        {"", "/srv/c/home/", u"C:\\home\\.local\\share"},
        {nullptr, nullptr, std::nullopt},
        {nullptr, "relative", std::nullopt},
        {"/srv/c/bad:name", "/srv/c/home", std::nullopt},
    };
    for (const auto& c : cases) {
        const ScopedEnvironment dataHome("XDG_DATA_HOME", c.dataHome);
        const ScopedEnvironment home("HOME", c.home);
        std::u16string folder = u"unchanged";
        const bool found = localAppDataFolder(folder);
        EXPECT_EQ(found, c.folder.has_value()) << (c.dataHome ? c.dataHome : "-") << " " << (c.home ? c.home : "-");
        if (c.folder) {
            EXPECT_EQ(folder, *c.folder);
        }
    }
}

}  // namespace
}  // namespace quorva::platform
