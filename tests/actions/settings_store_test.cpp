/*
 * Checks how the settings and the recent list travel between the global app and settings.json,
 * including the size cap, failed saves and the order of recent files. The fixture points
 * app.dataDir and app.settingsPath at a temporary folder in Windows form, while the checks read
 * the same file by its host path. loadSettings and saveSettings work on app directly, so a test
 * that saves and loads must reset app in between. addRecent saves through app.settingsWriter,
 * which must be finished before the file is read.
 */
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

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetAppState();
        app.dataDir = test::windowsPath(dir.path());
        app.settingsPath = app.dataDir + u"\\settings.json";
    }
    void TearDown() override { test::resetAppState(); }

    std::filesystem::path settingsFile() const { return dir.path() / "settings.json"; }
    void writeSettings(const std::string& text) const { dir.write("settings.json", text); }

    // A member, so the folder is still there while TearDown resets app.
    test::TempDir dir;
};

TEST_F(SettingsStoreTest, MissingFileKeepsTheDefaults) {
    loadSettings();
    // The defaults are not written into app.settings: it stays empty, and boolSetting falls back
    // to the value its caller passes.
    EXPECT_EQ(app.settings, json::object());
    EXPECT_EQ(app.recent, json::array());
    EXPECT_FALSE(boolSetting("darkMode", false));
    EXPECT_TRUE(boolSetting("autoReload", true));
    EXPECT_FALSE(boolSetting("allowRemoteImages", false));
}

TEST_F(SettingsStoreTest, FileSizeCapIsInclusive) {
    const std::string head = R"({"settings":{"pad":")";
    const std::string tail = R"("}})";
    for (std::size_t size : {SETTINGS_FILE_LIMIT, SETTINGS_FILE_LIMIT + 1}) {
        // Without the reset, "pad" from the first file would still be there when the second one is
        // refused. The path is set again because the reset drops it.
        test::resetAppState();
        app.settingsPath = test::windowsPath(settingsFile());
        // The padding makes head, filler and tail add up to exactly size bytes. Both files are
        // valid JSON, so only their length tells them apart.
        writeSettings(head + std::string(size - head.size() - tail.size(), 'x') + tail);
        loadSettings();
        EXPECT_EQ(app.settings.contains("pad"), size == SETTINGS_FILE_LIMIT) << size;
    }
}

TEST_F(SettingsStoreTest, SaveWritesTheExactFormat) {
    app.settings = {{"darkMode", true}, {"名前", "値"}};
    app.recent = json::array({{{"name", "a.md"}, {"path", "C:\\Docs\\a.md"}}});
    saveSettings();
    // Keys come out in sorted order, not in the order they were set; Japanese text stays as UTF-8
    // without escapes, and no newline ends the file.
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

TEST_F(SettingsStoreTest, SaveRoundTripsThroughLoad) {
    app.settings = {{"zoom", 1.25}, {"nested", {{"a", json::array({1, "二"})}}}};
    app.recent = json::array({{{"name", "b.md"}, {"path", "C:\\b.md"}}});
    saveSettings();
    // Copied out before the reset, which clears the originals.
    json settings = app.settings, recent = app.recent;
    std::u16string path = app.settingsPath;
    test::resetAppState();
    app.settingsPath = path;
    loadSettings();
    EXPECT_EQ(app.settings, settings);
    EXPECT_EQ(app.recent, recent);
}

TEST_F(SettingsStoreTest, FailedSavesLeaveTheOldFileWhole) {
    writeSettings("old");
    // Serialised, this is exactly one byte over the cap.
    const std::string frame = json{{"recent", json::array()}, {"settings", {{"p", ""}}}, {"version", 1}}.dump(2);
    app.settings = {{"p", std::string(SETTINGS_FILE_LIMIT + 1 - frame.size(), 'x')}};
    saveSettings();
    EXPECT_EQ(test::readFile(settingsFile()), "old");

    app.settings = json::object();
    // settingsPath still names the file, so the empty data folder alone is what stops this save.
    app.dataDir.clear();
    saveSettings();
    EXPECT_EQ(test::readFile(settingsFile()), "old");
}

TEST_F(SettingsStoreTest, FailedMoveRemovesTheTemporaryFile) {
    // A folder with something in it cannot be replaced by moving a file onto it. The temporary
    // file can be written, and only the last step fails.
    std::filesystem::create_directories(dir.path() / "settings.json" / "occupied");
    saveSettings();
    EXPECT_TRUE(std::filesystem::is_directory(settingsFile()));
    // The temporary name carries the process id, so it has to be built at run time.
    auto temporary = dir.path() / ("settings.json." + std::to_string(getpid()) + ".tmp");
    EXPECT_FALSE(std::filesystem::exists(temporary));
}

TEST_F(SettingsStoreTest, AddRecentMovesToTheHeadWithoutDuplicates) {
    // C: folds letter case, as FAT and NTFS drives do.
    const test::ScopedDriveMap map(R"({"drives": {"C": {"root": "/c", "caseInsensitive": true}}})");
    // Adds a.md to l.md, twelve files, which just fills the list; the newest is at index 0 and
    // a.md at index 11.
    for (int i = 0; i < 12; ++i) addRecent(u"C:\\Docs\\" + std::u16string(1, u'a' + i) + u".md");
    ASSERT_EQ(app.recent.size(), 12u);
    EXPECT_EQ(app.recent[0]["path"], "C:\\Docs\\l.md");

    // Differs from the oldest entry only in case, so it is the same file on this drive. It moves
    // to the head with its new spelling, the size stays 12, and b.md becomes the last.
    addRecent(u"c:\\docs\\A.MD");
    ASSERT_EQ(app.recent.size(), 12u);
    EXPECT_EQ(app.recent[0], (json{{"name", "A.MD"}, {"path", "c:\\docs\\A.MD"}}));
    EXPECT_EQ(app.recent[11]["path"], "C:\\Docs\\b.md");

    // A thirteenth file: b.md falls out and c.md is last.
    addRecent(u"C:\\Docs\\m.md");
    EXPECT_EQ(app.recent.size(), 12u);
    EXPECT_EQ(app.recent[11]["path"], "C:\\Docs\\c.md") << "the oldest entry drops out";

    // Waits for the writer; the file read before this could hold an earlier list.
    app.settingsWriter.finish();
    json saved = json::parse(test::readFile(settingsFile()));
    EXPECT_EQ(saved["recent"], app.recent) << "the last addition is what is saved";
}

TEST_F(SettingsStoreTest, AddRecentRejectsAnEntryWithoutPath) {
    app.recent = json::array({{{"name", "x.md"}}});
    // Looking for a duplicate reads the path of the entries already there, and a missing one
    // throws instead of being skipped.
    EXPECT_THROW(addRecent(u"C:\\y.md"), json::exception);
}

}  // namespace
}  // namespace quorva
