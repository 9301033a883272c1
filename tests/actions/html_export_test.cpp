// Saving the page's HTML: the name offered, the save dialog's outcomes, the size limit and
// the bytes that land on disk. The dialog answers from a script, as without a display.
#include "actions/html_export.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/window.h"
#include "support/document_host.h"
#include "webview/web_message.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::errorMessage;

const json SAVED = test::statusMessage(test::HTML_SAVED);
// This is 32 MiB, written out here so that the tests below fail if the limit in the export moves
// in either direction.
constexpr std::size_t LIMIT = 33'554'432;

TEST(ExportFileName, SuggestedNamesBecomeOneSafeHtmlFileName) {
    // 100 emoji make 200 UTF-16 units, the longest name accepted; one more makes 202, and the name
    // falls back to document.html.
    std::string emoji100;
    for (int i = 0; i < 100; ++i) emoji100 += "😀";  // two UTF-16 units each
    struct Case {
        json name;  // null: no member
        std::u16string file;
    };
    // Only the part after the last separator counts, so "docs/" leaves nothing and gets the
    // fallback name. Forbidden characters are replaced one for one: the six after the b become six
    // underscores. The limit of 200 applies before .html is added, so 200 letters give a name of
    // 205.
    const Case cases[] = {
        {"notes.md", u"notes.md.html"},
        {"Report.HTML", u"Report.HTML"},
        {"a/b\\c.html", u"c.html"},
        {"x:y", u"x_y.html"},
        {"???", u"___.html"},
        {"a\tb<>|\"*\x1F.html", u"a_b______.html"},
        {"メモ", u"メモ.html"},
        {std::string(200, 'a'), std::u16string(200, u'a') + u".html"},
        {std::string(201, 'a'), u"document.html"},
        {emoji100, toWide(emoji100, CP_UTF8, 0) + u".html"},
        {emoji100 + "😀", u"document.html"},
        {"", u"document.html"},
        {"docs/", u"document.html"},
        {"\xFF.html", u"document.html"},
        {5, u"document.html"},
        {nullptr, u"document.html"},
    };
    for (const Case& c : cases) {
        json message = {{"type", "exportHtml"}, {"content", "x"}};
        if (!c.name.is_null()) message["name"] = c.name;
        // The \xFF name is not valid UTF-8, and dump would throw on it by default while the
        // failure text is being built; replace prevents that.
        EXPECT_EQ(exportFileName(message), c.file) << c.name.dump(-1, ' ', false, json::error_handler_t::replace);
    }
}

// The program's folder is C:\app; C:\out is where files are saved.
class HtmlExportTest : public test::DocumentHostTest {
protected:
    void SetUp() override {
        DocumentHostTest::SetUp();
        // Skipping here leaves out the test body, but TearDown still runs, so it has to cope with
        // a set-up that stopped at this point.
        if (platform::hasDisplay()) GTEST_SKIP() << "a display is present: the dialog would be shown";
        fs::create_directories(volumes.root() / "c/app");
        // A folder that bears a file's name, so that a save aimed at it must fail.
        fs::create_directories(volumes.root() / "c/out/folder.html");
        app.appDir = u"C:\\app";
        ::setenv("KESTRUNE_TEST_DIALOG_ANSWERS", answers().c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("KESTRUNE_TEST_DIALOG_ANSWERS");
        DocumentHostTest::TearDown();
    }

    std::string answers() const { return (harness.path() / "answers").string(); }
    void script(const std::string& line) const { harness.write("answers", line + "\n"); }
    fs::path out(const std::string& name) const { return volumes.root() / "c/out" / name; }

    // Reads one JSON object per line from the log beside the answers file. A log that does not
    // exist means that no dialog has been shown.
    std::vector<json> dialogsShown() const {
        std::vector<json> dialogs;
        std::istringstream log(fs::exists(answers() + ".log") ? test::readFile(answers() + ".log") : "");
        for (std::string line; std::getline(log, line);) dialogs.push_back(json::parse(line));
        return dialogs;
    }

    test::TempDir harness;
};

TEST_F(HtmlExportTest, TheChosenFileGetsExactlyThePagesBytes) {
    // The mix of \r\n and a bare \n would expose any conversion of line ends on the way to the
    // disk.
    const std::string html = "<!doctype html>\r\n<p>見出し</p>\n\xEF\xBF\xBD";
    // If the new text were written over this file without shortening it, the rest of the 1000
    // bytes would remain and the comparison of contents would fail.
    write("c/out/page.html", std::string(1000, 'o'));  // an older, longer file
    script(out("page.html").string());

    ::testing::internal::CaptureStderr();
    test::FakeWebMessageArgs args;
    args.json = toWide(json{{"type", "exportHtml"}, {"content", html}, {"name", "notes.md"}}.dump(), CP_UTF8, 0);
    // Goes through the real message handler to cover the path from the page's JSON to the file.
    // The dialog must wait until the handler has returned, so it appears only once drain has run
    // the postponed work.
    webMessage(&webView, &args);
    EXPECT_TRUE(dialogsShown().empty()) << "no dialog inside the message handler";
    drain();
    const std::string printed = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(webView.posted, std::vector<json>{SAVED});
    EXPECT_EQ(test::readFile(out("page.html")), html);
    EXPECT_NE(printed.find("confirm overwrite: " + out("page.html").string()), std::string::npos) << printed;
    const json expected = {{"dialog", "save"},
                           {"title", "HTML として保存"},
                           {"fileName", "notes.md.html"},
                           {"folder", (volumes.root() / "c/app").string()},
                           {"fileTypes", json::array({json::array({"HTML", "*.html"})})},
                           {"defaultExtension", "html"}};
    EXPECT_EQ(dialogsShown(), std::vector<json>{expected});
}

TEST_F(HtmlExportTest, ContentOfExactlyTheLimitIsSaved) {
    const std::string html(LIMIT, 'h');
    script(out("big.html").string());
    exportHtml({{"type", "exportHtml"}, {"content", html}});
    EXPECT_EQ(webView.posted, std::vector<json>{SAVED});
    EXPECT_EQ(fs::file_size(out("big.html")), LIMIT);
}

TEST_F(HtmlExportTest, EveryOtherOutcomeLeavesNoFile) {
    struct Case {
        const char* situation;
        json content;  // null: no member
        std::u16string appDir;
        std::string answer;
        std::vector<json> posted;
        bool dialogShown;
    };
    // A path that could be written. In the rows refused before the dialog it stands ready as the
    // answer, so a missed check would leave page.html behind and be noticed.
    const std::string target = out("page.html").string();
    // Content, size and folder are checked before the user is asked, so those rows expect no
    // dialog. Cancelling is not an error and posts nothing.
    const Case cases[] = {
        {"no content", nullptr, u"C:\\app", target, {}, false},
        {"content that is a number", 5, u"C:\\app", target, {}, false},
        {"content that is an array", json::array({"<p>"}), u"C:\\app", target, {}, false},
        {"content one byte over the limit", std::string(LIMIT + 1, 'h'), u"C:\\app", target,
         {errorMessage(test::HTML_TOO_LARGE)}, false},
        {"the program's folder is gone", "<p>", u"C:\\nowhere", target,
         {errorMessage(test::SAVE_FOLDER_UNAVAILABLE)}, false},
        {"the user cancels", "<p>", u"C:\\app", "cancel", {}, true},
        {"the choice has no Windows path", "<p>", u"C:\\app", out("page?.html").string(),
         {errorMessage(test::SAVE_TARGET_UNAVAILABLE)}, true},
        {"the target cannot be written", "<p>", u"C:\\app", out("folder.html").string(),
         {errorMessage(test::HTML_NOT_SAVED)}, true},
    };
    for (const Case& c : cases) {
        // The log would otherwise still hold the dialogs of earlier cases and spoil the count.
        fs::remove(answers() + ".log");
        script(c.answer);
        app.appDir = c.appDir;
        webView.posted.clear();
        json message = {{"type", "exportHtml"}, {"name", "page"}};
        if (!c.content.is_null()) message["content"] = c.content;
        ::testing::internal::CaptureStderr();
        exportHtml(message);
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(webView.posted, c.posted) << c.situation;
        EXPECT_EQ(dialogsShown().size(), c.dialogShown ? 1u : 0u) << c.situation;
        EXPECT_FALSE(fs::exists(out("page.html"))) << c.situation;
    }
}

}  // namespace
}  // namespace quorva
