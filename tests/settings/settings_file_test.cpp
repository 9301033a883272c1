// settings.json as text, over plain values: what a file's text gives, what a save writes,
// and how the recent list takes a new entry.
#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "settings/settings_limits.h"
#include "support/temp_dir.h"

namespace quorva {
namespace {

using nlohmann::json;

struct Taken {
    json settings = json::object();
    json recent = json::array();
};

Taken read(const std::string& text) {
    Taken taken;
    readSettingsText(text, taken.settings, taken.recent);
    return taken;
}

TEST(SettingsFile, MistypedOrMalformedContentIsIgnored) {
    // The first text parses, but its settings are an array and its recent list an object, so both
    // are dropped. A text that does not parse gives nothing at all, even if part of it is sound: a
    // comment or the byte 0xFF, which is not UTF-8, spoils it like an unclosed brace.
    for (const char* text : {R"({"settings": [1], "recent": {"path": "C:\\a.md"}})",
                             R"([{"settings": {"darkMode": true}}])",
                             R"({"settings": {"darkMode": true}, /* comment */ "recent": []})",
                             "{\"settings\": {\"x\": \"\xff\"}}", "", "{"}) {
        const Taken taken = read(text);
        EXPECT_EQ(taken.settings, json::object()) << text;
        EXPECT_EQ(taken.recent, json::array()) << text;
    }
}

// The settings object and `levels - 1` arrays inside it.
json settingsNested(std::size_t levels) {
    json inner = json::array();
    // The object is level 1 and the empty array level 2, so the loop wraps levels - 2 times: 4
    // levels give {"x": [[[]]]}. json::array is spelled out because a braced list around a single
    // json can be taken as a copy of it.
    for (std::size_t level = 2; level < levels; ++level) inner = json::array({std::move(inner)});
    return {{"x", std::move(inner)}};
}

TEST(SettingsFile, TheDeepestSettingsThatLoadStillFitASave) {
    for (const std::size_t levels : {MAX_SETTINGS_DEPTH, MAX_SETTINGS_DEPTH + 1})
        EXPECT_EQ(settingsText(settingsNested(levels), json::array()).has_value(), levels == MAX_SETTINGS_DEPTH)
            << levels;
}

TEST(SettingsFile, SettingsNestedDeeperThanASaveCanHoldAreIgnoredButTheListLoads) {
    for (const std::size_t levels : {MAX_SETTINGS_DEPTH, MAX_SETTINGS_DEPTH + 1, std::size_t{16'000}}) {
        // Together with the settings object these arrays make exactly the wanted number of levels.
        // The recent entry carries them too, in a key that loading drops, so their depth must not
        // cost the entry.
        const std::string arrays = std::string(levels - 1, '[') + std::string(levels - 1, ']');
        const Taken taken = read(R"({"recent": [{"path": "C:\\a.md", "deep": )" + arrays +
                                 R"(}], "settings": {"x": )" + arrays + "}}");
        EXPECT_EQ(taken.settings.contains("x"), levels <= MAX_SETTINGS_DEPTH) << levels;
        EXPECT_EQ(taken.recent, json::array({{{"name", "a.md"}, {"path", "C:\\a.md"}}})) << levels;
    }
}

TEST(SettingsFile, RecentEntriesAreRebuiltFromTheirPaths) {
    json recent = json::array();
    recent.push_back({{"path", 5}});
    recent.push_back({{"name", "ignored"}, {"path", "c:/Docs//a.md"}, {"extra", 1}});
    recent.push_back({{"path", "\\\\server\\share\\x.md"}});
    recent.push_back("C:\\not-an-object.md");
    recent.push_back({{"path", "notes\\rel.md"}});
    // The number as a path, the server share and the bare string are dropped, so a.md and rel.md
    // take places 0 and 1 and file i lands at i + 2. That puts 9.md at index 11.
    for (int i = 0; i < 20; ++i) recent.push_back({{"path", "C:\\d\\" + std::to_string(i) + ".md"}});

    const Taken taken = read(json{{"recent", recent}, {"settings", {{"darkMode", true}}}}.dump());

    ASSERT_EQ(taken.recent.size(), RECENT_LIMIT);
    EXPECT_EQ(taken.recent[0], (json{{"name", "a.md"}, {"path", "c:\\Docs\\a.md"}}));
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    auto expectedRelative = test::windowsPath(std::filesystem::path(cwd) / "notes" / "rel.md");
    EXPECT_EQ(taken.recent[1]["path"], std::string(expectedRelative.begin(), expectedRelative.end()));
    EXPECT_EQ(taken.recent[1]["name"], "rel.md");
    EXPECT_EQ(taken.recent[11]["path"], "C:\\d\\9.md");
    EXPECT_EQ(taken.settings, (json{{"darkMode", true}}));
}

TEST(SettingsFile, TextsOverTheFileLimitAreNotWritten) {
    // Serialised, this is exactly the cap.
    const std::string frame = json{{"recent", json::array()}, {"settings", {{"p", ""}}}, {"version", 1}}.dump(2);
    // Each x adds one byte, so the text comes out exactly SETTINGS_FILE_LIMIT long and one more x
    // puts it over. The frame has to match what settingsText writes, down to the indent of 2 and
    // the version.
    const std::string fits(SETTINGS_FILE_LIMIT - frame.size(), 'x');
    EXPECT_EQ(settingsText({{"p", fits}}, json::array()).value_or("").size(), SETTINGS_FILE_LIMIT);
    EXPECT_FALSE(settingsText({{"p", fits + "x"}}, json::array()));
    EXPECT_FALSE(settingsText({{"p", "\xFF"}}, json::array())) << "only UTF-8 is written";
}

json pathsOf(const json& list) {
    json paths = json::array();
    for (const json& entry : list) paths.push_back(entry["path"]);
    return paths;
}

TEST(SettingsFile, ANewRecentEntryGoesFirstAndOnlyTheSamePathMakesWay) {
    // A path that is already listed moves to the front in its new spelling. In the first case the
    // third path replaces the first, as wsl$ and wsl.localhost count as one server and Ubuntu and
    // UBUNTU as one distribution, while A.md is another file than a.md and stays.
    const struct {
        const char* situation;
        std::vector<std::u16string> added;
        json paths;  // newest first
    } cases[] = {
        {"WSL names that differ in case",
         {u"\\\\wsl$\\Ubuntu\\home\\a.md", u"\\\\wsl.localhost\\ubuntu\\home\\A.md",
          u"\\\\wsl.localhost\\UBUNTU\\home\\a.md"},
         {"\\\\wsl.localhost\\UBUNTU\\home\\a.md", "\\\\wsl.localhost\\ubuntu\\home\\A.md"}},
        {"names that differ in case on a case-sensitive drive; drive letters still fold",
         {u"C:\\Docs\\a.md", u"c:\\docs\\A.MD", u"c:\\Docs\\a.md"},
         {"c:\\Docs\\a.md", "c:\\docs\\A.MD"}},
    };
    for (const auto& c : cases) {
        json list = json::array();
        for (const std::u16string& path : c.added) list = withRecent(list, path);
        EXPECT_EQ(pathsOf(list), c.paths) << c.situation;
    }
}

TEST(SettingsFile, AnEntryWithoutPathIsABrokenList) {
    // Reading a file drops unusable entries quietly, but here the list is taken to be in order
    // already, so a missing path throws.
    EXPECT_THROW(withRecent(json::array({{{"name", "x.md"}}}), u"C:\\y.md"), json::exception);
}

}  // namespace
}  // namespace quorva
