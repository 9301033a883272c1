// Start-up refusals through the real program under Win32, answering its boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <thread>

#include <windows.h>

#include "support/win32/app_run.h"
#include "support/win32/temp_folder.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;
using test::narrow;

const std::u16string NOT_A_LOCAL_FOLDER =
    u"Kestrune 本体は Windows のローカルフォルダーに展開してください。\nWSL 内の文書は、その場所から開けます。";
const std::u16string NO_DATA_FOLDER = u"設定フォルダーを作成できません。書き込み可能な場所に展開してください。";
const std::u16string NO_ASSETS = u"assets フォルダーが見つかりません。ZIP をすべて展開してから起動してください。";

// Points the user's Local AppData somewhere else for one scope, as a redirected profile
// folder does.
class LocalAppDataRedirect {
public:
    explicit LocalAppDataRedirect(const std::u16string& folder) {
        if (RegOpenKeyExW(HKEY_CURRENT_USER, KEY, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key_) != ERROR_SUCCESS) return;
        wchar_t buffer[1024];
        DWORD size = sizeof buffer;
        if (RegQueryValueExW(key_, VALUE, nullptr, &type_, reinterpret_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS)
            saved_ = std::wstring(buffer, size / sizeof(wchar_t));
        set(REG_EXPAND_SZ, reinterpret_cast<const wchar_t*>(folder.c_str()), (folder.size() + 1) * sizeof(wchar_t));
    }
    ~LocalAppDataRedirect() {
        if (!key_) return;
        if (saved_)
            set(type_, saved_->c_str(), saved_->size() * sizeof(wchar_t));
        else
            RegDeleteValueW(key_, VALUE);
        RegCloseKey(key_);
    }

private:
    static constexpr const wchar_t* KEY = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    static constexpr const wchar_t* VALUE = L"Local AppData";
    void set(DWORD type, const wchar_t* data, std::size_t bytes) {
        RegSetValueExW(key_, VALUE, 0, type, reinterpret_cast<const BYTE*>(data), static_cast<DWORD>(bytes));
    }
    HKEY key_ = nullptr;
    DWORD type_ = REG_EXPAND_SZ;
    std::optional<std::wstring> saved_;
};

bool underWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// Leaves a name in `folder` where no folder can be made: a link to nothing. Wine has no
// links of its own, so the Linux side makes it; the marker file says it is done.
bool blockName(const std::u16string& folder, const char16_t* name) {
    std::u16string command = u"sh -c \"ln -s nowhere '" + std::u16string(name) + u"' && touch block.done\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(L"Z:\\bin\\sh", reinterpret_cast<wchar_t*>(command.data()), nullptr, nullptr, FALSE, 0,
                        nullptr, reinterpret_cast<const wchar_t*>(folder.c_str()), &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const fs::path done = fs::path(folder) / "block.done";
    for (int attempt = 0; attempt < 100 && !fs::exists(done); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return fs::remove(done);
}

class Win32StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(fs::path(appDir()));
        fs::copy_file(fs::path(test::builtAppFolder() + u"\\kestrune.exe"), fs::path(executable()));
    }

    std::u16string appDir() const { return dir / u"app"; }
    std::u16string executable() const { return appDir() + u"\\kestrune.exe"; }

    // Asserts one box with the caption Kestrune and returns it.
    static test::SeenBox onlyBox(const test::AppRun& run) {
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.boxes.size(), 1u);
        if (run.boxes.empty()) return {};
        EXPECT_EQ(run.boxes[0].caption, u"Kestrune");
        return run.boxes[0];
    }

    test::TempFolder dir;
};

// The test script makes \\wsl.localhost\KestruneTest and \\server\share the C: drive's
// folder; on Windows the program is simply started from a share.
TEST_F(Win32StartupTest, RunFromAShareOrWslIsRefusedWithM1) {
    ASSERT_TRUE(appDir().starts_with(u"C:\\"));
    const std::u16string below = executable().substr(2);
    for (const std::u16string share : {u"\\\\wsl.localhost\\KestruneTest", u"\\\\server\\share"}) {
        if (!fs::exists(fs::path(share + below))) GTEST_SKIP() << "no share " << narrow(share);
        const test::AppRun run = test::runAndAnswer(share + below);
        ASSERT_TRUE(run.started) << narrow(share);
        const test::SeenBox box = onlyBox(run);
        EXPECT_EQ(box.text, NOT_A_LOCAL_FOLDER);
        EXPECT_EQ(box.ownerClass, u"");
        EXPECT_EQ(run.exitCode, 1u);
    }
    EXPECT_FALSE(fs::exists(fs::path(appDir() + u"\\data")));
}

TEST_F(Win32StartupTest, NoDataFolderAnywhereIsRefusedWithM2) {
    if (!underWine()) GTEST_SKIP() << "the blocked name is made by Wine's Linux side";
    dir.write(u"app\\portable.txt", "");
    ASSERT_TRUE(blockName(appDir(), u"data"));
    // Local AppData itself is missing, and only one level is ever made.
    const LocalAppDataRedirect redirect(dir / u"missing\\Local");
    const test::AppRun run = test::runAndAnswer(executable());
    const test::SeenBox box = onlyBox(run);
    EXPECT_EQ(box.text, NO_DATA_FOLDER);
    EXPECT_EQ(box.ownerClass, u"");
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_FALSE(fs::exists(fs::path(dir / u"missing")));
}

TEST_F(Win32StartupTest, MissingAssetsShowM3OverTheWindowAndEndNormally) {
    dir.write(u"app\\portable.txt", "");
    const test::AppRun run = test::runAndAnswer(executable());
    const test::SeenBox box = onlyBox(run);
    EXPECT_EQ(box.text, NO_ASSETS);
    EXPECT_EQ(box.ownerClass, u"Kestrune.MainWindow");
    EXPECT_EQ(run.exitCode, 0u);
    // The folders were decided before the window came up.
    EXPECT_TRUE(fs::is_directory(fs::path(appDir() + u"\\data\\WebView2")));
}

}  // namespace
}  // namespace quorva
