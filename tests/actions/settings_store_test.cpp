#include "actions/settings_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "settings/settings_file.h"
#include "settings/settings_limits.h"
#include "support/app_state_reset.h"
#include "support/temp_dir.h"
#include "support/volumes.h"

namespace quorva {
namespace {

using nlohmann::json;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetAppState();
        app.dataDir = test::windowsPath(dir.path());
        app.settingsPath = app.dataDir + u"\\settings.json";
    }
    void TearDown() override { test::resetAppState(); }

    std::filesystem::path settingsFile() const { return dir.path() / "settings.json"; }
    void writeSettings(const std::string& text) const { dir.write("settings.json", text); }

    test::TempDir dir;
};

TEST_F(SettingsTest, MissingFileKeepsTheDefaults) {
    loadSettings();
    EXPECT_EQ(app.settings, json::object());
    EXPECT_EQ(app.recent, json::array());
    EXPECT_FALSE(boolSetting("darkMode", false));
    EXPECT_TRUE(boolSetting("autoReload", true));
    EXPECT_FALSE(boolSetting("allowRemoteImages", false));
}

TEST_F(SettingsTest, FileSizeCapIsInclusive) {
    const std::string head = R"({"settings":{"pad":")";
    const std::string tail = R"("}})";
    for (std::size_t size : {SETTINGS_FILE_LIMIT, SETTINGS_FILE_LIMIT + 1}) {
        test::resetAppState();
        app.settingsPath = test::windowsPath(settingsFile());
        writeSettings(head + std::string(size - head.size() - tail.size(), 'x') + tail);
        loadSettings();
        EXPECT_EQ(app.settings.contains("pad"), size == SETTINGS_FILE_LIMIT) << size;
    }
}

TEST_F(SettingsTest, MistypedOrMalformedContentIsIgnored) {
    for (const char* text : {R"({"settings": [1], "recent": {"path": "C:\\a.md"}})",
                             R"([{"settings": {"darkMode": true}}])",
                             R"({"settings": {"darkMode": true}, /* comment */ "recent": []})",
                             "{\"settings\": {\"x\": \"\xff\"}}", "", "{"}) {
        test::resetAppState();
        app.settingsPath = test::windowsPath(settingsFile());
        writeSettings(text);
        loadSettings();
        EXPECT_EQ(app.settings, json::object()) << text;
        EXPECT_EQ(app.recent, json::array()) << text;
    }
}

// The settings object and `levels - 1` arrays inside it.
json settingsNested(std::size_t levels) {
    json inner = json::array();
    for (std::size_t level = 2; level < levels; ++level) inner = json::array({std::move(inner)});
    return {{"x", std::move(inner)}};
}

TEST_F(SettingsTest, TheDeepestSettingsThatLoadStillFitASave) {
    for (const std::size_t levels : {MAX_SETTINGS_DEPTH, MAX_SETTINGS_DEPTH + 1}) {
        std::filesystem::remove(settingsFile());
        app.settings = settingsNested(levels);
        saveSettings();
        EXPECT_EQ(std::filesystem::exists(settingsFile()), levels == MAX_SETTINGS_DEPTH) << levels;
    }
}

TEST_F(SettingsTest, SettingsNestedDeeperThanASaveCanHoldAreIgnoredButTheListLoads) {
    for (const std::size_t levels : {MAX_SETTINGS_DEPTH, MAX_SETTINGS_DEPTH + 1, std::size_t{16'000}}) {
        test::resetAppState();
        app.dataDir = test::windowsPath(dir.path());
        app.settingsPath = app.dataDir + u"\\settings.json";
        const std::string arrays = std::string(levels - 1, '[') + std::string(levels - 1, ']');
        writeSettings(R"({"recent": [{"path": "C:\\a.md", "deep": )" + arrays + R"(}], "settings": {"x": )" +
                      arrays + "}}");
        loadSettings();
        EXPECT_EQ(app.settings.contains("x"), levels <= MAX_SETTINGS_DEPTH) << levels;
        EXPECT_EQ(app.recent, json::array({{{"name", "a.md"}, {"path", "C:\\a.md"}}})) << levels;
    }
}

TEST_F(SettingsTest, RecentEntriesAreRebuiltFromTheirPaths) {
    json recent = json::array();
    recent.push_back({{"path", 5}});
    recent.push_back({{"name", "ignored"}, {"path", "c:/Docs//a.md"}, {"extra", 1}});
    recent.push_back({{"path", "\\\\server\\share\\x.md"}});
    recent.push_back("C:\\not-an-object.md");
    recent.push_back({{"path", "notes\\rel.md"}});
    for (int i = 0; i < 20; ++i) recent.push_back({{"path", "C:\\d\\" + std::to_string(i) + ".md"}});
    writeSettings(json{{"recent", recent}, {"settings", {{"darkMode", true}}}}.dump());

    loadSettings();

    ASSERT_EQ(app.recent.size(), RECENT_LIMIT);
    EXPECT_EQ(app.recent[0], (json{{"name", "a.md"}, {"path", "c:\\Docs\\a.md"}}));
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    auto expectedRelative = test::windowsPath(std::filesystem::path(cwd) / "notes" / "rel.md");
    EXPECT_EQ(app.recent[1]["path"], std::string(expectedRelative.begin(), expectedRelative.end()));
    EXPECT_EQ(app.recent[1]["name"], "rel.md");
    EXPECT_EQ(app.recent[11]["path"], "C:\\d\\9.md");
    EXPECT_TRUE(boolSetting("darkMode", false));
}

TEST_F(SettingsTest, SaveWritesTheExactFormat) {
    app.settings = {{"darkMode", true}, {"名前", "値"}};
    app.recent = json::array({{{"name", "a.md"}, {"path", "C:\\Docs\\a.md"}}});
    saveSettings();
    EXPECT_EQ(test::readFile(settingsFile()),
              "{\n"
              "  \"recent\": [\n"
              "    {\n"
              "      \"name\": \"a.md\",\n"
              "      \"path\": \"C:\\\\Docs\\\\a.md\"\n"
              "    }\n"
              "  ],\n"
              "  \"settings\": {\n"
              "    \"darkMode\": true,\n"
              "    \"名前\": \"値\"\n"
              "  },\n"
              "  \"version\": 1\n"
              "}");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
        << "the temporary file is gone";
}

TEST_F(SettingsTest, SaveRoundTripsThroughLoad) {
    app.settings = {{"zoom", 1.25}, {"nested", {{"a", json::array({1, "二"})}}}};
    app.recent = json::array({{{"name", "b.md"}, {"path", "C:\\b.md"}}});
    saveSettings();
    json settings = app.settings, recent = app.recent;
    std::u16string path = app.settingsPath;
    test::resetAppState();
    app.settingsPath = path;
    loadSettings();
    EXPECT_EQ(app.settings, settings);
    EXPECT_EQ(app.recent, recent);
}

TEST_F(SettingsTest, FailedSavesLeaveTheOldFileWhole) {
    writeSettings("old");
    // Serialised, this is exactly one byte over the cap.
    const std::string frame = json{{"recent", json::array()}, {"settings", {{"p", ""}}}, {"version", 1}}.dump(2);
    app.settings = {{"p", std::string(SETTINGS_FILE_LIMIT + 1 - frame.size(), 'x')}};
    saveSettings();
    EXPECT_EQ(test::readFile(settingsFile()), "old");

    app.settings = json::object();
    app.dataDir.clear();
    saveSettings();
    EXPECT_EQ(test::readFile(settingsFile()), "old");
}

TEST_F(SettingsTest, FailedMoveRemovesTheTemporaryFile) {
    std::filesystem::create_directories(dir.path() / "settings.json" / "occupied");
    saveSettings();
    EXPECT_TRUE(std::filesystem::is_directory(settingsFile()));
    auto temporary = dir.path() / ("settings.json." + std::to_string(getpid()) + ".tmp");
    EXPECT_FALSE(std::filesystem::exists(temporary));
}

TEST_F(SettingsTest, AddRecentMovesToTheHeadWithoutDuplicates) {
    // C: folds letter case, as FAT and NTFS drives do.
    const test::ScopedDriveMap map(R"({"drives": {"C": {"root": "/c", "caseInsensitive": true}}})");
    for (int i = 0; i < 12; ++i) addRecent(u"C:\\Docs\\" + std::u16string(1, u'a' + i) + u".md");
    ASSERT_EQ(app.recent.size(), 12u);
    EXPECT_EQ(app.recent[0]["path"], "C:\\Docs\\l.md");

    addRecent(u"c:\\docs\\A.MD");
    ASSERT_EQ(app.recent.size(), 12u);
    EXPECT_EQ(app.recent[0], (json{{"name", "A.MD"}, {"path", "c:\\docs\\A.MD"}}));
    EXPECT_EQ(app.recent[11]["path"], "C:\\Docs\\b.md");

    addRecent(u"C:\\Docs\\m.md");
    EXPECT_EQ(app.recent.size(), 12u);
    EXPECT_EQ(app.recent[11]["path"], "C:\\Docs\\c.md") << "the oldest entry drops out";

    json saved = json::parse(test::readFile(settingsFile()));
    EXPECT_EQ(saved["recent"], app.recent) << "every addition is saved at once";
}

TEST_F(SettingsTest, AddRecentKeepsWslNamesThatDifferInCase) {
    addRecent(u"\\\\wsl$\\Ubuntu\\home\\a.md");
    addRecent(u"\\\\wsl.localhost\\ubuntu\\home\\A.md");
    addRecent(u"\\\\wsl.localhost\\UBUNTU\\home\\a.md");
    ASSERT_EQ(app.recent.size(), 2u);
    EXPECT_EQ(app.recent[0]["path"], "\\\\wsl.localhost\\UBUNTU\\home\\a.md");
    EXPECT_EQ(app.recent[1]["path"], "\\\\wsl.localhost\\ubuntu\\home\\A.md");
}

TEST_F(SettingsTest, AddRecentKeepsNamesThatDifferInCaseOnACaseSensitiveDrive) {
    addRecent(u"C:\\Docs\\a.md");
    addRecent(u"c:\\docs\\A.MD");
    addRecent(u"c:\\Docs\\a.md");
    ASSERT_EQ(app.recent.size(), 2u);
    EXPECT_EQ(app.recent[0]["path"], "c:\\Docs\\a.md") << "drive letters still fold";
    EXPECT_EQ(app.recent[1]["path"], "c:\\docs\\A.MD");
}

TEST_F(SettingsTest, AddRecentRejectsAnEntryWithoutPath) {
    app.recent = json::array({{{"name", "x.md"}}});
    EXPECT_THROW(addRecent(u"C:\\y.md"), json::exception);
}

}  // namespace
}  // namespace quorva
