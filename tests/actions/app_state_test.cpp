/*
 * Checks how boolSetting, currentDocument and autoReloadActive read the shared app state. The
 * tests write settings and history entries straight into the global app, without opening a file,
 * and then ask these functions for their answer. Because app outlives a test, the fixture resets
 * it before and after each one.
 */
#include "actions/app_state.h"

#include <gtest/gtest.h>

#include "support/app_state_reset.h"

namespace quorva {
namespace {

using nlohmann::json;

class AppStateTest : public ::testing::Test {
protected:
    void SetUp() override { test::resetAppState(); }
    void TearDown() override { test::resetAppState(); }

    void showDocument(const std::u16string& path, bool isWsl) {
        auto entry = std::make_unique<HistoryEntry>();
        entry->document.path = path;
        entry->document.isWsl = isWsl;
        app.history.entries.push_back(std::move(entry));
    }
};

// A value of the wrong type gives the default, not its truthiness: autoReload set to 0 with
// default true yields true.
TEST_F(AppStateTest, OnlyJsonBooleansCount) {
    struct Case {
        json settings;
        const char* name;
        bool defaultValue;
        bool expected;
    } cases[] = {
        {{{"darkMode", true}}, "darkMode", false, true},
        {{{"darkMode", "true"}}, "darkMode", false, false},
        {{{"autoReload", 0}}, "autoReload", true, true},
        {{{"autoReload", false}}, "autoReload", true, false},
        {{{"autoReload", nullptr}}, "autoReload", true, true},
        {json::array({{{"darkMode", true}}}), "darkMode", false, false},
        {json::object(), "allowRemoteImages", false, false},
    };
    for (const Case& c : cases) {
        app.settings = c.settings;
        EXPECT_EQ(boolSetting(c.name, c.defaultValue), c.expected) << c.settings.dump();
    }
}

TEST_F(AppStateTest, EmptyHistoryStandsInWithTheEmptyDocument) {
    EXPECT_EQ(&currentDocument(), &app.emptyDocument);
    EXPECT_TRUE(currentDocument().path.empty());
    EXPECT_FALSE(autoReloadActive());
}

// A missing autoReload counts as on, as the first case shows. The flag and the path each rule out
// WSL: the fourth case has isWsl false, yet its wsl$ path is refused.
TEST_F(AppStateTest, AutoReloadNeedsALocalDocumentAndTheSetting) {
    struct Case {
        std::u16string path;
        bool isWsl;
        json settings;
        bool expected;
    } cases[] = {
        {u"C:\\docs\\a.md", false, json::object(), true},
        {u"C:\\docs\\a.md", false, {{"autoReload", false}}, false},
        {u"C:\\docs\\a.md", true, {{"autoReload", true}}, false},
        {u"\\\\wsl$\\Ubuntu\\a.md", false, {{"autoReload", true}}, false},
        {u"\\\\server\\share\\a.md", false, json::object(), false},
    };
    for (const Case& c : cases) {
        // SetUp runs once per test, not per case; without this reset entries[0] would remain the
        // first case's document.
        test::resetAppState();
        showDocument(c.path, c.isWsl);
        app.settings = c.settings;
        EXPECT_EQ(&currentDocument(), &app.history.entries[0]->document);
        EXPECT_EQ(autoReloadActive(), c.expected) << c.settings.dump();
    }
}

}  // namespace
}  // namespace quorva
