// Start-up through the real binary, in a copy of the app folder, with no display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "support/app_process.h"
#include "support/temp_dir.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;

// Without a display the box text arrives on standard error as caption, colon, text and line break.
// The tests compare the whole output, so any extra line there fails them.
const std::string NOT_A_LOCAL_FOLDER =
    "Kestrune: Kestrune 本体は Windows のローカルフォルダーに展開してください。\nWSL 内の文書は、その場所から開けます。\n";
const std::string NO_ASSETS = "Kestrune: assets フォルダーが見つかりません。ZIP をすべて展開してから起動してください。\n";
// With no browser to start, the app tells the user and closes by itself once its folders
// are decided, which is all these tests need of it.
const std::string NO_RUNTIME = "Kestrune: WebView2 Runtime が見つからないか、初期化できません。";

// Only the beginning of the output is compared, because more text may follow this message. Exit
// code 0 belongs to the check: a refusal during start-up ends with 1 instead.
bool ranToTheWebViewStart(const test::AppRun& run) {
    return run.exitCode == 0 && run.standardError.starts_with(NO_RUNTIME);
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        executable = test::copyAppFolder(dir.path() / "app");
        // The per-user base folder has to exist beforehand, because the app creates only the last
        // level below it.
        fs::create_directories(dir.path() / "xdg");
    }

    fs::path appDir() const { return dir.path() / "app"; }

    test::AppRun run() {
        test::AppLaunch launch;
        launch.executable = executable;
        launch.environment = environment;
        // Nothing creates this folder, so the browser cannot start and the app closes by itself
        // instead of waiting in its message loop.
        launch.environment.push_back("WEBVIEW2_BROWSER_EXECUTABLE_FOLDER=" + (dir.path() / "no-browser").string());
        launch.userId = userId;
        return test::runApp(launch);
    }

    // Must stay declared before `environment`, whose initialiser already reads its path; members
    // are initialised in the order of declaration.
    test::TempDir dir;
    fs::path executable;
    std::vector<std::string> environment{"HOME=" + dir.path().string(),
                                         "XDG_DATA_HOME=" + (dir.path() / "xdg").string()};
    // When left empty, the app runs as the user who runs the tests.
    std::optional<unsigned> userId;
};

TEST_F(StartupTest, RefusesToRunFromInsideWsl) {
    // The map makes the whole temporary folder a WSL distribution's root, so the app folder
    // beneath it counts as lying inside WSL.
    dir.write("app/volumes.json", R"({"wsl": {"Ubuntu": ")" + dir.path().string() + R"("}})");
    test::AppRun result = run();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardError, NOT_A_LOCAL_FOLDER);
    // The refusal has to come before any per-user data folder is made.
    EXPECT_FALSE(fs::exists(dir.path() / "xdg" / "Quorvane"));
}

TEST_F(StartupTest, RefusesAssetsThatLinkIntoWsl) {
    fs::create_directories(dir.path() / "wsl" / "bundle");
    // The copied folder must go first, since a link cannot be created under a name that is taken.
    fs::remove_all(appDir() / "assets");
    fs::create_directory_symlink(dir.path() / "wsl" / "bundle", appDir() / "assets");
    // Only the link's target lies inside the mapped root, while the app folder itself is outside.
    // The refusal therefore depends on following the link.
    dir.write("app/volumes.json", R"({"wsl": {"Ubuntu": ")" + (dir.path() / "wsl").string() + R"("}})");
    test::AppRun result = run();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardError, NOT_A_LOCAL_FOLDER);
}

TEST_F(StartupTest, MissingAssetsShowsTheWindowThenEndsCleanly) {
    fs::remove_all(appDir() / "assets");
    test::AppRun result = run();
    // Unlike the refusals, this one is shown once the window exists, and the run ends normally
    // with 0 instead of 1.
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardError, NO_ASSETS);
}

TEST_F(StartupTest, PortableMarkerFileOrFolderKeepsDataBesideTheExecutable) {
    // The marker counts by its existence alone, so a file and a folder of that name must have the
    // same effect.
    for (bool asFolder : {false, true}) {
        // Leftovers from the first round would let the second pass without creating anything, and
        // the marker file would block the folder of the same name.
        fs::remove_all(appDir() / "data");
        fs::remove_all(appDir() / "portable.txt");
        if (asFolder)
            fs::create_directory(appDir() / "portable.txt");
        else
            dir.write("app/portable.txt", "");
        test::AppRun result = run();
        EXPECT_TRUE(ranToTheWebViewStart(result)) << result.standardError;
        EXPECT_TRUE(fs::is_directory(appDir() / "data" / "WebView2"));
        auto saved = nlohmann::json::parse(test::readFile(appDir() / "data" / "settings.json"));
        EXPECT_EQ(saved, (nlohmann::json{{"recent", nlohmann::json::array()},
                                         {"settings", nlohmann::json::object()},
                                         {"version", 1}}))
            << "closing saves the settings";
        EXPECT_FALSE(fs::exists(dir.path() / "xdg" / "Quorvane"));
    }
}

TEST_F(StartupTest, PerUserFolderWhenNotPortable) {
    test::AppRun result = run();
    EXPECT_TRUE(ranToTheWebViewStart(result)) << result.standardError;
    EXPECT_TRUE(fs::is_directory(dir.path() / "xdg" / "Quorvane" / "WebView2"));
    EXPECT_TRUE(fs::exists(dir.path() / "xdg" / "Quorvane" / "settings.json"));
    EXPECT_FALSE(fs::exists(appDir() / "data"));
}

TEST_F(StartupTest, NoPerUserFolderFallsBackToData) {
    // Neither base folder exists, so no per-user place is available even though there is no
    // portable marker.
    environment = {"HOME=/nonexistent", "XDG_DATA_HOME=" + (dir.path() / "missing").string()};
    test::AppRun result = run();
    EXPECT_TRUE(ranToTheWebViewStart(result)) << result.standardError;
    EXPECT_TRUE(fs::is_directory(appDir() / "data" / "WebView2"));
    EXPECT_FALSE(fs::exists(dir.path() / "missing")) << "only the last level is ever created";
}

TEST_F(StartupTest, DataFileInsteadOfFolderEndsWithM1) {
    dir.write("app/portable.txt", "");
    // A plain file takes the name the portable data folder needs. The per-user folder would be
    // usable here, yet the expected outcome is a refusal with exit code 1, not a fallback.
    dir.write("app/data", "not a folder");
    test::AppRun result = run();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardError, NOT_A_LOCAL_FOLDER);
}

TEST_F(StartupTest, ReadOnlyPortableFolderFallsBackToThePerUserFolder) {
    dir.write("app/portable.txt", "");
    if (geteuid() == 0) {
        userId = 65534;  // nobody: root would write through the missing write bits
        // The other user has to be able to pass through the temporary folder to reach the
        // executable.
        fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        // This user does not own the per-user base folder either and must be able to create the
        // app's folder in it.
        fs::permissions(dir.path() / "xdg", fs::perms::all);
        fs::permissions(appDir() / "assets", fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    }
    // Comes after the marker is written, because from here on an ordinary user can create nothing
    // in the app folder. Owner and others both lose the write bit, which covers the run with and
    // without the switched user.
    fs::permissions(appDir(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                  fs::perms::others_exec);
    test::AppRun result = run();
    EXPECT_TRUE(ranToTheWebViewStart(result)) << result.standardError;
    EXPECT_FALSE(fs::exists(appDir() / "data"));
    EXPECT_TRUE(fs::exists(dir.path() / "xdg" / "Quorvane" / "settings.json"));
}

TEST_F(StartupTest, NothingWritableAnywhereEndsWithM2) {
    if (geteuid() == 0) {
        userId = 65534;
        fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        fs::permissions(appDir() / "assets", fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    }
    // With both candidate places read-only, neither the per-user folder nor the fallback beside
    // the executable can be created.
    fs::permissions(dir.path() / "xdg", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                            fs::perms::others_exec);
    fs::permissions(appDir(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                  fs::perms::others_exec);
    test::AppRun result = run();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardError,
              "Kestrune: 設定フォルダーを作成できません。書き込み可能な場所に展開してください。\n");
}

}  // namespace
}  // namespace quorva
