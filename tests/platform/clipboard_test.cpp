/*
 * Tests setClipboardText where no display exists, with an environment variable naming a file that
 * receives the text as UTF-8. The variable is process-wide, so it is removed after each test.
 */
#include "platform/clipboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/window.h"
#include "support/temp_dir.h"

namespace quorva::platform {
namespace {

// The clipboard a test harness scripts without a display: a file that takes the text.
class ScriptedClipboard : public ::testing::Test {
protected:
    // Skipping here keeps the test body from running, so the user's own clipboard is left alone.
    void SetUp() override {
        if (hasDisplay()) GTEST_SKIP() << "a display is present: the real clipboard would be set";
    }
    void TearDown() override { ::unsetenv("KESTRUNE_TEST_CLIPBOARD"); }

    test::TempDir harness;
};

TEST_F(ScriptedClipboard, TextReplacesTheFileInUtf8AsAPasteWouldReadIt) {
    const auto file = harness.write("clipboard", "an earlier, longer copy");
    ::setenv("KESTRUNE_TEST_CLIPBOARD", file.c_str(), 1);
    struct Case {
        std::u16string text;
        std::string utf8;
    };
    // The expected results shrink from 36 bytes to 8, 3 and 0, so a write that did not truncate
    // would leave a tail. Lone surrogates become U+FFFD, and the text ends at its first NUL.
    const Case cases[] = {
        {u"コピーした本文\n二行目 \U0001F600", "コピーした本文\n二行目 \U0001F600"},
        {u"a\xD800" u"b\xDC00", "a\uFFFDb\uFFFD"},
        {std::u16string(u"前\0後", 3), "前"},
        {u"", ""},
    };
    for (const Case& test : cases) {
        EXPECT_TRUE(setClipboardText(nullptr, test.text));
        EXPECT_EQ(test::readFile(file), test.utf8);
    }
}

TEST_F(ScriptedClipboard, WithoutAFileToTakeItThereIsNoClipboard) {
    // Relies on the variable being unset at this point.
    EXPECT_FALSE(setClipboardText(nullptr, u"text"));
    // The parent folder does not exist and must not be created, so the file cannot be opened.
    const auto unwritable = harness.path() / "missing-folder" / "clipboard";
    ::setenv("KESTRUNE_TEST_CLIPBOARD", unwritable.c_str(), 1);
    EXPECT_FALSE(setClipboardText(nullptr, u"text"));
    EXPECT_FALSE(std::filesystem::exists(unwritable));
}

}  // namespace
}  // namespace quorva::platform
