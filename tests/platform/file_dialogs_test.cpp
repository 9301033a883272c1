/*
 * Drives the open and save dialogs without a display. Each test writes a script of answers, one
 * per line, to a file named by an environment variable, then checks what the dialogs return, print
 * to stderr and log. Picks go in as host paths below a temporary volume root and come back as
 * Windows paths. A script has to be written before the dialog that uses it is shown, because
 * showing a dialog takes the first line off the file. The last test checks how Windows filter
 * patterns turn into globs, with no dialog involved.
 */
#include "platform/file_dialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/posix/file_chooser.h"
#include "platform/window.h"
#include "support/temp_dir.h"
#include "support/volumes.h"

namespace quorva::platform {
namespace {

// The logging test expects these labels and patterns back word for word as UTF-8, so a change here
// has to be repeated there.
const std::vector<FileFilter> MARKDOWN_FILTERS = {
    {u"Markdown / テキスト", u"*.md;*.markdown;*.mdown;*.mkd;*.txt"}, {u"すべてのファイル", u"*.*"}};

// The search resumes one character after each hit, so overlapping matches count: "aa" is found
// twice in "aaa".
int occurrences(const std::string& text, const std::string& word) {
    int count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
}

// Dialogs answered from a script, as a test harness drives them without a display. C: is
// volumes.root()/c.
class ScriptedDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping returns from SetUp before the variable is set, and the test body does not run.
        // TearDown still does, and unsetting a variable that is not set is harmless.
        if (hasDisplay()) GTEST_SKIP() << "a display is present: the dialogs would be shown";
        ::setenv("KESTRUNE_TEST_DIALOG_ANSWERS", answers().c_str(), 1);
        // This also brings the docs folder into being, which most picks below rely on as an
        // existing parent.
        volumes.write("c/docs/a.md", "# a");
    }
    // The environment belongs to the whole process, so a variable left set would reach the tests
    // that run afterwards.
    void TearDown() override { ::unsetenv("KESTRUNE_TEST_DIALOG_ANSWERS"); }

    // Gives the path only; the file does not exist until script() writes it. The log lies beside
    // it under the same name with ".log" added.
    std::string answers() const { return (harness.path() / "answers").string(); }
    std::string c(const std::string& relative) const { return (volumes.root() / "c" / relative).string(); }
    void script(const std::string& lines) const { harness.write("answers", lines); }

    // The log holds one JSON object per line, oldest dialog first. A line that is not valid JSON
    // makes parse throw, which fails the test.
    std::vector<nlohmann::json> loggedDialogs() const {
        std::vector<nlohmann::json> dialogs;
        std::istringstream log(test::readFile(answers() + ".log"));
        for (std::string line; std::getline(log, line);) dialogs.push_back(nlohmann::json::parse(line));
        return dialogs;
    }

    // OFN_NOCHANGEDIR is added to whatever is passed, so open(0) means "no existence checks", not
    // "no flags".
    static std::optional<std::u16string> open(std::uint32_t flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST) {
        return getOpenFileName({nullptr, MARKDOWN_FILTERS, u"Markdown を開く", flags | OFN_NOCHANGEDIR});
    }

    // Returns a new dialog each time, so a folder or chosen path from one case cannot leak into
    // the next. The preset name is no answer: the script decides what is picked.
    static FileSaveDialog htmlDialog() {
        FileSaveDialog dialog;
        dialog.setTitle(u"HTML として保存");
        dialog.setFileTypes({{u"HTML", u"*.html"}});
        dialog.setDefaultExtension(u"html");
        dialog.setFileName(u"メモ.html");
        return dialog;
    }

    test::TestVolumes volumes;
    test::TempDir harness;
};

TEST_F(ScriptedDialogs, AnswersAreTakenInOrderAndComeBackInWindowsForm) {
    volumes.write("wsl/home/b.md", "# b");
    script(c("docs/a.md") + "\ncancel\n" + (volumes.root() / "wsl/home/b.md").string() + "\n" +
           c("docs/out") + "\n");
    EXPECT_EQ(open(), u"C:\\docs\\a.md");
    // The used line has already gone from the file, leaving the three answers after it. Open and
    // save dialogs draw on the same script.
    EXPECT_EQ(test::readFile(answers()), "cancel\n" + (volumes.root() / "wsl/home/b.md").string() +
                                             "\n" + c("docs/out") + "\n");
    EXPECT_EQ(open(), std::nullopt);
    EXPECT_EQ(open(), u"\\\\wsl.localhost\\Ubuntu\\home\\b.md");

    FileSaveDialog save = htmlDialog();
    EXPECT_EQ(save.show(nullptr), SaveDialogResult::Chosen);
    // The pick was docs/out; the extension comes from setDefaultExtension.
    EXPECT_EQ(save.chosenPath(), u"C:\\docs\\out.html");
    EXPECT_EQ(test::readFile(answers()), "");
    // An exhausted script counts as a cancel for both kinds of dialog, so a test with too few
    // answers ends instead of hanging.
    EXPECT_EQ(open(), std::nullopt);
    EXPECT_EQ(save.show(nullptr), SaveDialogResult::Cancelled);
}

TEST_F(ScriptedDialogs, WithoutAnAnswerTheDialogsCancel) {
    struct Case {
        const char* label;
        std::optional<std::string> answers;  // nothing: no answers file
    };
    // In the "empty line" case the empty line is itself the answer, so the dialog cancels although
    // a usable pick follows it.
    const Case cases[] = {{"no file", std::nullopt},
                          {"empty file", ""},
                          {"empty line", "\n" + c("docs/a.md")},
                          {"cancel", "cancel\n"}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        // Clears what the previous case left behind; remove simply returns false when there is no
        // file.
        std::filesystem::remove(answers());
        if (test.answers) script(*test.answers);
        EXPECT_EQ(open(), std::nullopt);
        // Written again because open() has used up the first line. In the "empty line" case the
        // save dialog would otherwise be given docs/a.md.
        if (test.answers) script(*test.answers);
        FileSaveDialog save = htmlDialog();
        EXPECT_EQ(save.show(nullptr), SaveDialogResult::Cancelled);
        EXPECT_EQ(save.chosenPath(), u"");
    }
    ::unsetenv("KESTRUNE_TEST_DIALOG_ANSWERS");
    // Here the variable itself is gone, not just the file it names.
    FileSaveDialog save = htmlDialog();
    EXPECT_EQ(save.show(nullptr), SaveDialogResult::Cancelled);
    EXPECT_EQ(open(0), std::nullopt);
}

TEST_F(ScriptedDialogs, OpenRefusesWhatItsFlagsRequireAndTakesTheNextPick) {
    struct Case {
        std::uint32_t flags;
        std::vector<std::string> picks;
        std::optional<std::u16string> chosen;
        int refusals;
    };
    const Case cases[] = {
        {OFN_FILEMUSTEXIST, {c("missing.md"), c("docs"), c("docs/a.md")}, u"C:\\docs\\a.md", 2},
        {OFN_FILEMUSTEXIST, {c("missing.md")}, std::nullopt, 1},
        {OFN_PATHMUSTEXIST, {c("nowhere/x.md"), c("missing.md")}, u"C:\\missing.md", 1},
        {0, {c("nowhere/x.md")}, u"C:\\nowhere\\x.md", 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.picks.front());
        std::string lines;
        for (const std::string& pick : test.picks) lines += pick + "\n";
        script(lines);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(open(test.flags), test.chosen);
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(occurrences(printed, "refused: "), test.refusals) << printed;
    }
}

TEST_F(ScriptedDialogs, SaveAddsTheDefaultExtensionOnlyToANameWithout) {
    // The dot in the folder name must not be mistaken for an extension, so v1.2/report still
    // becomes report.html.
    volumes.write("c/v1.2/keep", "");
    struct Case {
        std::string pick;
        std::u16string chosen;
    };
    // A dot anywhere in the last part of the path keeps the default away, even a trailing one as
    // in "report." or a leading one as in ".notes".
    const Case cases[] = {
        {c("docs/report"), u"C:\\docs\\report.html"},
        {c("docs/report.htm"), u"C:\\docs\\report.htm"},
        {c("docs/report."), u"C:\\docs\\report."},
        {c("docs/.notes"), u"C:\\docs\\.notes"},
        {c("v1.2/report"), u"C:\\v1.2\\report.html"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pick);
        // No line end follows the pick, so an unfinished last line has to count as an answer too.
        script(test.pick);
        FileSaveDialog save = htmlDialog();
        ASSERT_EQ(save.show(nullptr), SaveDialogResult::Chosen);
        EXPECT_EQ(save.chosenPath(), test.chosen);
    }
}

// The question is about the file that would be written, the default extension included.
TEST_F(ScriptedDialogs, SaveOverAnExistingFileIsConfirmedWhenThePromptIsOn) {
    const std::string existing = volumes.write("c/docs/out.html", "<p>old</p>").string();
    for (const bool prompt : {true, false}) {
        SCOPED_TRACE(prompt);
        script(c("docs/out") + "\n");
        FileSaveDialog save = htmlDialog();
        save.setOverwritePrompt(prompt);
        ::testing::internal::CaptureStderr();
        // The question is printed and taken as answered with yes, so the result is the same with
        // the prompt on or off; the stderr text alone differs.
        EXPECT_EQ(save.show(nullptr), SaveDialogResult::Chosen);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  prompt ? "confirm overwrite: " + existing + "\n" : "");
        EXPECT_EQ(save.chosenPath(), u"C:\\docs\\out.html");
    }
}

TEST_F(ScriptedDialogs, SaveFailsForAPickWithoutWindowsFormAndRefusesAMissingFolder) {
    // Each pick lacks a Windows form for its own reason: a colon, a backslash inside a name, a
    // relative path, and a byte that is not UTF-8.
    for (const std::string& pick :
         {c("docs/a:b.html"), c("docs/a\\b.html"), std::string("docs/relative.html"), c("docs/\xFF.html")}) {
        SCOPED_TRACE(pick);
        // The usable second pick shows that a failure ends the dialog. A refusal would have moved
        // on to next.html.
        script(pick + "\n" + c("docs/next.html") + "\n");
        FileSaveDialog save = htmlDialog();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(save.show(nullptr), SaveDialogResult::Failed);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "no Windows form: " + pick + "\n");
        EXPECT_EQ(save.chosenPath(), u"");
    }
    // A missing parent folder is a refusal, not a failure, so the same dialog goes on to the
    // second line.
    script(c("nowhere/x.html") + "\n" + c("docs/next.html") + "\n");
    FileSaveDialog save = htmlDialog();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(save.show(nullptr), SaveDialogResult::Chosen);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("refused: " + c("nowhere/x.html")),
              std::string::npos);
    EXPECT_EQ(save.chosenPath(), u"C:\\docs\\next.html");
}

TEST_F(ScriptedDialogs, StartFolderMustBeAnExistingMappedFolder) {
    FileSaveDialog save = htmlDialog();
    EXPECT_TRUE(save.setFolder(u"C:\\docs"));
    for (const std::u16string refused :
         {u"C:\\missing", u"C:\\docs\\a.md", u"E:\\docs", u"docs", u"C:\\docs\\\xD800", u""}) {
        // Each UTF-16 unit is cut down to a char just for the failure message, so non-ASCII units
        // print wrongly.
        EXPECT_FALSE(save.setFolder(refused)) << std::string(refused.begin(), refused.end());
    }
    script("cancel\n");
    save.show(nullptr);
    // A refused folder leaves the one set before.
    EXPECT_EQ(loggedDialogs().back()["folder"], c("docs"));
}

TEST_F(ScriptedDialogs, EachDialogShownIsLoggedWithWhatItWasAsked) {
    FileSaveDialog save = htmlDialog();
    // No script exists in this test, so the dialogs cancel; they are logged all the same.
    save.show(nullptr);
    ASSERT_TRUE(save.setFolder(u"C:\\docs"));
    save.show(nullptr);
    open();
    using nlohmann::json;
    // Object keys compare without regard to order, arrays in order. The explicit json::array calls
    // matter: a nested brace list of string pairs would be built as an object.
    const std::vector<json> expected = {
        {{"dialog", "save"},
         {"title", "HTML として保存"},
         {"fileName", "メモ.html"},
         {"folder", ""},
         {"fileTypes", json::array({json::array({"HTML", "*.html"})})},
         {"defaultExtension", "html"}},
        {{"dialog", "save"},
         {"title", "HTML として保存"},
         {"fileName", "メモ.html"},
         {"folder", c("docs")},
         {"fileTypes", json::array({json::array({"HTML", "*.html"})})},
         {"defaultExtension", "html"}},
        {{"dialog", "open"},
         {"title", "Markdown を開く"},
         {"filters", json::array({json::array({"Markdown / テキスト", "*.md;*.markdown;*.mdown;*.mkd;*.txt"}),
                                  json::array({"すべてのファイル", "*.*"})})}},
    };
    EXPECT_EQ(loggedDialogs(), expected);
}

TEST(GlobPatterns, FollowWindowsMatching) {
    struct Case {
        std::string_view windows;
        std::vector<std::string> globs;
    };
    // Letters become bracket pairs so that matching ignores case, while digits, dots, underscores
    // and wildcards stay. "*.*" becomes "*", which also matches names without a dot, and empty
    // pieces between semicolons yield nothing.
    const Case cases[] = {
        {"*.md;*.Txt", {"*.[mM][dD]", "*.[Tt][xX][tT]"}},
        {"*.*", {"*"}},
        {";*.md;;", {"*.[mM][dD]"}},
        {"a?_1.*", {"[aA]?_1.*"}},
        {"", {}},
    };
    for (const Case& test : cases) EXPECT_EQ(posix::globPatterns(test.windows), test.globs) << test.windows;
}

}  // namespace
}  // namespace quorva::platform
