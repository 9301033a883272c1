// The real program where no WebView2 Runtime is installed (as under Wine): the vendor's loader
// beside it cannot start one, so the runtime-missing box comes up over the main window, and
// the program closes in order whatever the answer.
#include <gtest/gtest.h>

#include "support/win32/app_run.h"
#include "support/win32/temp_folder.h"

namespace quorva {
namespace {

const std::u16string RUNTIME_MISSING =
    u"WebView2 Runtime が見つからないか、初期化できません。"
    u"\n\nMicrosoft Edge WebView2 Runtime が必要です。\n公式ダウンロードページを開きますか？";

TEST(Win32RuntimeMissing, TheBoxSaysSoAndNoClosesTheProgram) {
    const test::TempFolder dir;
    dir.write(u"notes.md", "# Notes\n");
    const test::AppRun run = test::runAndAnswer(test::builtAppFolder() + u"\\kestrune.exe",
                                                u"\"" + (dir / u"notes.md") + u"\"", IDNO);
    ASSERT_TRUE(run.started);
    EXPECT_TRUE(run.ended);
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].caption, u"Kestrune");
    EXPECT_EQ(run.boxes[0].text, RUNTIME_MISSING) << test::narrow(run.boxes[0].text);
    EXPECT_EQ(run.boxes[0].ownerClass, u"Kestrune.MainWindow");
    EXPECT_EQ(run.exitCode, 0u);
}

}  // namespace
}  // namespace quorva
