// The page's commands as the page sends them: open, reload, openRecent, drop, copy, print.
#include "actions/document_commands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "actions/clipboard.h"
#include "actions/history_stepping.h"
#include "platform/window.h"
#include "support/document_host.h"
#include "support/fake_drop.h"
#include "webview/web_message.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::CANNOT_READ;
using test::errorMessage;
using test::NOT_A_DOCUMENT;

// Bound as references, so nothing is copied while statics are being set up.
const test::ToldText& FAILED = test::OPERATION_FAILED;
const test::ToldText& NO_DROP_SUPPORT = test::DROP_UNREADABLE;

class PageCommandsTest : public test::DocumentHostTest {
protected:
    void SetUp() override {
        DocumentHostTest::SetUp();
        write("c/docs/a.md", "# a");
        write("c/docs/b.md", "# b");
        write("c/docs/image.png", "PNG");
        write("wsl/home/w.md", "# w");
    }
    // The variables are cleared here and not in the tests, because a failed ASSERT leaves a test
    // early and the environment is shared by the whole process.
    void TearDown() override {
        ::unsetenv("KESTRUNE_TEST_DIALOG_ANSWERS");
        ::unsetenv("KESTRUNE_TEST_CLIPBOARD");
        DocumentHostTest::TearDown();
    }

    // The page posts `message`; what it asks for inline is done on return.
    void send(const json& message) {
        test::FakeWebMessageArgs args;
        // dump() gives UTF-8 and the message carries wide text, so the code page is named to bring
        // Japanese text through.
        args.json = toWide(message.dump(), CP_UTF8, 0);
        // A refused command still returns S_OK; its failure is seen only in webView.posted.
        EXPECT_EQ(webMessage(&webView, &args), S_OK);
    }

    // The dialog's answers are host paths, while the program posts Windows paths.
    std::string posix(const std::string& relative) const { return (volumes.root() / relative).string(); }
};

// The answers file holds one line per dialog, used up in order: a.md, a cancel, then image.png.
// The three "open" messages below must therefore keep this order.
TEST_F(PageCommandsTest, OpenShowsTheDialogFromAUiTaskAndOpensTheChoice) {
    if (platform::hasDisplay()) GTEST_SKIP() << "a display is present: the dialog would be shown";
    test::TempDir harness;
    const std::string answers = harness.write("answers", posix("c/docs/a.md") + "\ncancel\n" +
                                                             posix("c/docs/image.png") + "\n")
                                    .string();
    ::setenv("KESTRUNE_TEST_DIALOG_ANSWERS", answers.c_str(), 1);

    send({{"type", "open"}});
    EXPECT_TRUE(webView.posted.empty()) << "no dialog inside the message handler";
    drain();
    ASSERT_EQ(postedTypes(), std::vector<std::string>{"document"});
    // The answer was a host path, so this also checks the way back to the C: form.
    EXPECT_EQ(lastPosted()["path"], "C:\\docs\\a.md");
    // Read before the second dialog opens: json::parse takes exactly one value, so this also shows
    // that one dialog was logged.
    const json dialog = json::parse(test::readFile(answers + ".log"));
    EXPECT_EQ(dialog, (json{{"dialog", "open"},
                            {"title", "Markdown を開く"},
                            {"filters", json::array({json::array({"Markdown / テキスト", "*.md;*.markdown;*.mdown;*.mkd;*.txt"}),
                                                     json::array({"すべてのファイル", "*.*"})})}}));

    // Taken with a.md open, so a cancel that cleared or reloaded the document would show as a
    // difference.
    const json before = observableState();
    webView.posted.clear();
    send({{"type", "open"}});
    drain();
    EXPECT_TRUE(webView.posted.empty()) << "cancelled";
    EXPECT_EQ(observableState(), before);

    send({{"type", "open"}});
    drain();
    EXPECT_EQ(webView.posted, std::vector<json>{errorMessage(NOT_A_DOCUMENT)}) << "any file may be picked";
}

// Reload must act on the current history entry, not on the newest one. The test therefore steps
// back first, and then checks both the entry count and the navigation id.
TEST_F(PageCommandsTest, ReloadReadsTheShownDocumentAgainInItsPlace) {
    send({{"type", "reload"}});
    EXPECT_TRUE(webView.posted.empty()) << "nothing shown";

    open(u"C:\\docs\\a.md");
    open(u"C:\\docs\\b.md");
    // Back from b.md to a.md, which leaves b.md as the forward entry that a reload must not drop.
    stepHistory(false);
    write("c/docs/a.md", "# a, edited");
    webView.posted.clear();
    send({{"type", "reload"}});
    ASSERT_EQ(postedTypes(), std::vector<std::string>{"document"});
    EXPECT_EQ(lastPosted()["content"], "# a, edited");
    EXPECT_EQ(lastPosted()["modified"], true);
    // a.md was opened first and got "1"; b.md came after it. The reload keeps that id and leaves
    // two entries, where a fresh open would have added to the history.
    EXPECT_EQ(lastPosted()["navigationId"], "1");
    EXPECT_EQ(app.history.entries.size(), 2u);

    // With the file gone the read fails. The page gets one error message and no document, and the
    // state taken on the next line must survive.
    fs::remove(volumes.root() / "c/docs/a.md");
    const json before = observableState();
    webView.posted.clear();
    send({{"type", "reload"}});
    EXPECT_EQ(webView.posted, std::vector<json>{errorMessage(CANNOT_READ)});
    EXPECT_EQ(observableState(), before) << "the old a.md stays shown";
}

// The requested path is only a key for finding an entry; the path that opens is the one stored in
// the list. A path outside the list is ignored without an error, even if the file exists, as with
// b.md.
TEST_F(PageCommandsTest, OnlyPathsInTheRecentListOpenAndAsTheListHoldsThem) {
    const json recent = json::array({{{"name", "a.md"}, {"path", "C:\\docs\\a.md"}},
                                     {{"name", "w.md"}, {"path", "\\\\wsl.localhost\\Ubuntu\\home\\w.md"}}});
    struct Case {
        std::string requested;
        std::string opened;  // empty: nothing happens
        // Once switched on, folding stays on for the rows that follow, since the loop has no step
        // to undo it. A row that needs a case-sensitive C: has to stand above the first true.
        bool foldCaseOnC = false;
    };
    // The same request, C:\DOCS\A.MD, appears twice: it finds nothing while C: keeps case and
    // finds a.md once C: folds it. For WSL the host alias wsl$ and the distribution name match
    // loosely, but the path inside does not.
    const Case cases[] = {
        {"C:/docs//a.md", "C:\\docs\\a.md"},
        {"c:\\docs\\a.md", "C:\\docs\\a.md"},  // drive letters fold; the stored path opens
        {"C:\\DOCS\\A.MD", ""},               // names on a case-sensitive drive keep their case
        {"C:\\DOCS\\A.MD", "C:\\docs\\a.md", true},
        {"\\\\wsl$\\ubuntu\\home\\w.md", "\\\\wsl.localhost\\Ubuntu\\home\\w.md"},
        {"\\\\wsl.localhost\\Ubuntu\\home\\W.md", ""},  // names inside WSL keep their case
        {"C:\\docs\\b.md", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        if (c.foldCaseOnC) volumes.foldCaseOnC();
        // Put back for each row, so an opening in one row cannot change the order or spelling the
        // next row searches.
        app.recent = recent;
        webView.posted.clear();
        send({{"type", "openRecent"}, {"path", c.requested}});
        if (c.opened.empty()) {
            EXPECT_TRUE(webView.posted.empty()) << c.requested;
            // lastPosted() needs a message to look at, and these rows have none.
            continue;
        }
        ASSERT_EQ(postedTypes(), std::vector<std::string>{"document"}) << c.requested;
        EXPECT_EQ(lastPosted()["path"], c.opened) << c.requested;
    }
}

TEST_F(PageCommandsTest, ABrokenRecentListIsReportedAsAFailedRequest) {
    // Four ways to break an entry: no path, a path that is a number, a bare string in place of an
    // object, and null.
    for (const json& broken : {json{{"name", "a.md"}}, json{{"path", 5}}, json("C:\\docs\\a.md"), json(nullptr)}) {
        // The broken entry stands before a good one that matches the request. The error shows that
        // the search stops at the broken entry instead of skipping it.
        app.recent = json::array({broken, {{"path", "C:\\docs\\a.md"}}});
        webView.posted.clear();
        send({{"type", "openRecent"}, {"path", "C:\\docs\\a.md"}});
        EXPECT_EQ(webView.posted, std::vector<json>{errorMessage(FAILED)}) << broken.dump();
    }
}

// One set of fakes serves all rows; each row changes them through its arrange function. The fakes
// live on the stack and count their references, so a reference kept by the handler shows up after
// the call.
TEST_F(PageCommandsTest, DropOpensOnlyTheFirstAttachedFile) {
    test::FakeFile a(u"C:\\docs\\a.md");
    test::FakeFile b(u"C:\\docs\\b.md");
    test::FakeFile image(u"C:\\docs\\image.png");
    test::FakeFile pathless(std::nullopt);
    test::FakeOtherObject other;
    test::FakeObjectCollection objects;
    test::FakeDropArgs args;

    struct Case {
        const char* situation;
        std::function<void()> arrange;
        // Holds {"path": ...} for an opened document, or the whole error message.
        std::vector<json> posted;  // a document is checked by its path alone
    };
    const std::vector<json> nothing;
    // A collection that is missing or unreadable is reported to the page. Once there is a
    // collection, an unreadable count, an unreadable first object, or one without a file or path
    // passes in silence. The row {&other, &a} shows that no later file is tried in place of the
    // first.
    const Case cases[] = {
        {"no collection", [&] { args.objects = nullptr; }, {errorMessage(NO_DROP_SUPPORT)}},
        {"the collection cannot be read", [&] { args.objectsFail = true; }, {errorMessage(NO_DROP_SUPPORT)}},
        {"an empty collection", [] {}, nothing},
        {"the count cannot be read", [&] { objects.objects = {&a}; objects.countFails = true; }, nothing},
        {"the first object cannot be read", [&] { objects.objects = {&a}; objects.valueFails = true; }, nothing},
        {"the first object is no file", [&] { objects.objects = {&other, &a}; }, nothing},
        {"the file has no path", [&] { objects.objects = {&pathless}; }, nothing},
        {"two files", [&] { objects.objects = {&a, &b}; }, {json{{"path", "C:\\docs\\a.md"}}}},
        {"a file that is no document", [&] { objects.objects = {&image}; }, {errorMessage(NOT_A_DOCUMENT)}},
    };
    for (const Case& c : cases) {
        // Everything an arrange function may have changed is reset first; otherwise objectsFail
        // from the second row would spoil all the rows below it.
        args.objects = &objects;
        args.objectsFail = false;
        objects.objects.clear();
        objects.countFails = objects.valueFails = false;
        c.arrange();
        webView.posted.clear();
        // Goes straight to the handler, because send() builds its own arguments with no attached
        // objects.
        EXPECT_EQ(webMessage(&webView, &args), S_OK);
        // An ASSERT, since the loop below indexes webView.posted by the expected size.
        ASSERT_EQ(webView.posted.size(), c.posted.size()) << c.situation;
        for (std::size_t i = 0; i < c.posted.size(); ++i) {
            if (c.posted[i].contains("path")) {
                EXPECT_EQ(webView.posted[i]["path"], c.posted[i]["path"]) << c.situation;
            } else {
                EXPECT_EQ(webView.posted[i], c.posted[i]) << c.situation;
            }
        }
        // One is the count each fake starts with. More would mean a missing Release, less a
        // Release too many.
        for (const ULONG references : {args.references.load(), objects.references.load(), a.references.load(),
                                       b.references.load(), image.references.load(), pathless.references.load(),
                                       other.references.load()})
            EXPECT_EQ(references, 1u) << c.situation << ": every reference taken is given back";
    }

    // A runtime that attaches nothing to web messages.
    webView.posted.clear();
    // The plain arguments made by send() offer no objects, and the answer is the same as for a
    // null collection.
    send({{"type", "drop"}});
    EXPECT_EQ(webView.posted, std::vector<json>{errorMessage(NO_DROP_SUPPORT)});
}

TEST_F(PageCommandsTest, CopyPutsUpTo16MiBOfTextOnTheClipboard) {
    if (platform::hasDisplay()) GTEST_SKIP() << "a display is present: the real clipboard would be set";
    test::TempDir harness;
    // The file starts with other text, so the first check cannot pass unless the copy replaced it.
    const fs::path clipboard = harness.write("clipboard", "earlier");
    ::setenv("KESTRUNE_TEST_CLIPBOARD", clipboard.c_str(), 1);

    send({{"type", "copy"}, {"text", "コピーした本文\n"}});
    EXPECT_EQ(test::readFile(clipboard), "コピーした本文\n");
    EXPECT_TRUE(webView.posted.empty()) << "no reply";

    // 16 * 1024 * 1024 = 16,777,216 bytes, the largest text that is still copied.
    const std::string limit(16'777'216, 'x');
    copyToClipboard(limit);
    // Compared inside EXPECT_TRUE so that a failure does not print 16 MiB twice.
    EXPECT_TRUE(test::readFile(clipboard) == limit);
    // Replaces the long text first; otherwise a refused copy could not be told from one cut down
    // to the limit.
    copyToClipboard("short");
    copyToClipboard(limit + "y");
    EXPECT_EQ(test::readFile(clipboard), "short") << "one byte over: nothing happens";
    // Called directly, because json's dump() throws on invalid UTF-8 and the text could not go
    // through send(). Unlike a text that is too long, this one does replace the clipboard.
    copyToClipboard("\xFF");
    EXPECT_EQ(test::readFile(clipboard), "") << "invalid UTF-8 copies an empty text";
}

TEST_F(PageCommandsTest, PrintShowsThePreviewWhereTheRuntimeHasIt) {
    struct Case {
        bool hasVersion3;
        bool hasVersion4;
        int previews;
        std::vector<std::u16string> scripts;
    };
    // Exactly one way of printing is used per row: the preview if version 4 is there, otherwise
    // the script. Having version 3 alone is not enough for the preview.
    const Case cases[] = {
        {true, true, 1, {}},
        {true, false, 0, {u"window.print()"}},
        {false, false, 0, {u"window.print()"}},
    };
    for (const Case& c : cases) {
        webView.hasVersion3 = c.hasVersion3;
        webView.hasVersion4 = c.hasVersion4;
        webView.printDialogs = 0;
        webView.scripts.clear();
        // Compared after the drain, when the queued task has run and must have released whatever
        // interface it asked for.
        const ULONG references = webView.references.load();
        send({{"type", "print"}});
        EXPECT_EQ(webView.printDialogs, 0) << "not inside the message handler";
        drain();
        EXPECT_EQ(webView.printDialogs, c.previews) << c.hasVersion4;
        EXPECT_EQ(webView.scripts, c.scripts) << c.hasVersion4;
        EXPECT_EQ(webView.references.load(), references);
        EXPECT_TRUE(webView.posted.empty());
    }
}

}  // namespace
}  // namespace quorva
