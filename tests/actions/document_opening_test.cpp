// openDocument as the page and the window see it: the document message, the title, the
// recent list, the history and the counters, on a drive and inside WSL.
#include "actions/document_opening.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "actions/history_stepping.h"
#include "support/current_directory.h"
#include "support/document_host.h"

namespace quorva {
namespace {

using nlohmann::json;
using test::CANNOT_READ;
using test::NOT_A_DOCUMENT;
using test::NOT_TEXT;

class DocumentOpeningTest : public test::DocumentHostTest {};

// The path is given with forward slashes and a doubled one, so the expected C:\docs\readme.md also
// shows that it is brought into canonical form before it is sent, listed and saved.
TEST_F(DocumentOpeningTest, ALocalDocumentIsSentWholeWithItsNameInTheTitle) {
    write("c/docs/readme.md", "# 見出し\r\n本文");
    open(u"C:/docs//readme.md");

    const json recent = json::array({{{"name", "readme.md"}, {"path", "C:\\docs\\readme.md"}}});
    const json expected = {
        {"type", "document"},
        {"path", "C:\\docs\\readme.md"},
        {"name", "readme.md"},
        {"content", "# 見出し\r\n本文"},
        {"encoding", "UTF-8"},
        {"modified", false},
        {"manualReload", false},
        {"imageBaseUrl", "https://doc.kestrune.invalid/"},
        {"navigationId", "1"},
        {"navigation", {{"canGoBack", false}, {"canGoForward", false}}},
        {"historyNavigation", false},
        {"recent", recent},
    };
    // Comparing the whole list catches a second message as well as a surplus member, such as a
    // snapshotId, which a document on a drive must not carry.
    EXPECT_EQ(webView.posted, std::vector<json>{expected});
    EXPECT_EQ(title(), "readme.md \u2014 Kestrune");
    EXPECT_EQ(app.recent, recent);
    // The writer has to finish before settings.json is read, or the test could look at the file
    // before the recent list has reached it.
    app.settingsWriter.finish();
    EXPECT_EQ(json::parse(test::readFile(dir.path() / "settings.json"))["recent"], recent) << "saved";
    // A document on a drive takes no snapshot, so this counter stays at 0 while the watch
    // generation moves from 0 to 1.
    EXPECT_EQ(app.snapshotCounter, 0u);
    EXPECT_EQ(app.watchGeneration, 1u);
    EXPECT_TRUE(app.watcher.running());
}

TEST_F(DocumentOpeningTest, ARelativePathIsCompletedAgainstTheCurrentDirectory) {
    write("c/docs/sub/a.md", "a");
    // The object has to stay alive until open has run, since the relative path is completed
    // against the directory in force at that moment: sub\a.md under C:\docs becomes
    // C:\docs\sub\a.md.
    test::CurrentDirectory here(volumes.root() / "c/docs");
    open(u"sub\\a.md");
    EXPECT_EQ(lastPosted().value("path", ""), "C:\\docs\\sub\\a.md");
}

TEST_F(DocumentOpeningTest, DocumentNamesInAnyCaseAndFilesUpToTheLimitOpen) {
    struct Case {
        std::string file;
        std::string bytes;
        std::string content;
        std::string encoding;
    };
    const std::string limit(MAX_DOCUMENT_BYTES, 'x');
    // README has no extension and still opens, and an empty file is a valid document. The UTF-16
    // row needs its explicit length of 4, because the last byte is a zero that a plain C string
    // would lose; FF FE is the byte order mark and 61 00 the letter a. Its literal is split
    // because the a would otherwise be read as another hex digit of \xFE.
    const Case cases[] = {
        {"NOTES.MD", "n", "n", "UTF-8"},
        {"a.Markdown", "m", "m", "UTF-8"},
        {"b.mdown", "m", "m", "UTF-8"},
        {"c.mkd", "m", "m", "UTF-8"},
        {"d.TXT", "t", "t", "UTF-8"},
        {"README", "r", "r", "UTF-8"},
        {"empty.md", "", "", "UTF-8"},
        {"utf16.txt", std::string("\xFF\xFE" "a\0", 4), "a", "UTF-16 LE"},
        {"limit.md", limit, limit, "UTF-8"},
    };
    for (const Case& c : cases) {
        write("c/docs/" + c.file, c.bytes);
        webView.posted.clear();
        open(u"C:\\docs\\" + toWide(c.file, CP_UTF8, 0));
        ASSERT_EQ(postedTypes(), std::vector<std::string>{"document"}) << c.file;
        EXPECT_EQ(lastPosted()["name"], c.file);
        // Comparing inside EXPECT_TRUE keeps a failure of the limit.md case from printing two
        // strings of MAX_DOCUMENT_BYTES characters.
        EXPECT_TRUE(lastPosted()["content"] == c.content) << c.file;
        EXPECT_EQ(lastPosted()["encoding"], c.encoding) << c.file;
    }
}

TEST_F(DocumentOpeningTest, DocumentsInsideWslGetANewSnapshotEachAndNoWatcher) {
    write("wsl/home/a.md", "a");
    write("legacy/b.md", "b");
    write("wsl/home/c.md", "c");
    // Makes C:\linked a drive path whose files really lie in WSL. Its case expects a snapshot and
    // no watcher, so the decision has to rest on where the file is, not on how its path is
    // spelled.
    std::filesystem::create_directory_symlink(volumes.root() / "wsl/home", volumes.root() / "c/linked");
    struct Case {
        const char* situation;
        std::u16string path;
        std::string name;
        bool warning;
    };
    // The order of the rows matters. Snapshot numbers are expected to run from 1 to 4, so the last
    // row, which opens a.md a second time, must get 4 and not its earlier 1. The check after the
    // loop also relies on that row being last.
    const Case cases[] = {
        {"wsl.localhost", u"\\\\wsl.localhost\\Ubuntu\\home\\a.md", "a.md", false},
        {"a distribution without final paths", u"\\\\wsl$\\Legacy\\b.md", "b.md", true},
        {"a drive folder linked into WSL", u"C:\\linked\\c.md", "c.md", false},
        {"wsl$, the same file again", u"\\\\wsl$\\Ubuntu\\home\\a.md", "a.md", false},
    };
    std::uint64_t id = 0;
    for (const Case& c : cases) {
        ++id;
        webView.posted.clear();
        open(c.path);
        ASSERT_EQ(postedTypes(), std::vector<std::string>{"document"}) << c.situation;
        const json& message = webView.posted[0];
        EXPECT_EQ(message["snapshotId"], std::to_string(id)) << c.situation;
        // The number is part of the image address, so each snapshot has a base of its own: the
        // third case expects one ending in /__snapshot__:/3/.
        EXPECT_EQ(message["imageBaseUrl"], "https://doc.kestrune.invalid/__snapshot__:/" + std::to_string(id) + "/")
            << c.situation;
        EXPECT_EQ(message["manualReload"], true) << c.situation;
        EXPECT_EQ(message.contains("resourceWarning"), c.warning) << c.situation;
        EXPECT_EQ(message.contains("resourceWarningCode"), c.warning) << c.situation;
        if (c.warning) {
            EXPECT_EQ(message["resourceWarning"], test::FOLDER_UNCHECKED.text);
            EXPECT_EQ(message["resourceWarningCode"], test::FOLDER_UNCHECKED.code);
        }
        EXPECT_EQ(title(), c.name + " \u2014 Kestrune");
        EXPECT_EQ(app.snapshotCounter, id);
        EXPECT_FALSE(app.watcher.running()) << c.situation;
        EXPECT_TRUE(currentDocument().isWsl) << c.situation;
    }
    // The message left over is that of the last case. It keeps the wsl$ spelling it was opened
    // with, although the first case reached the same file through wsl.localhost.
    EXPECT_EQ(webView.posted[0]["path"], "\\\\wsl$\\Ubuntu\\home\\a.md") << "the path as given, canonical";
}

TEST_F(DocumentOpeningTest, AFailedLoadReportsWhyAndChangesNothingElse) {
    write("c/docs/a.md", "a");
    write("c/docs/notes.", "x");
    write("c/docs/a.md.bak", "x");
    // One byte more than the largest size that opens, the counterpart of limit.md in the test
    // above.
    write("c/docs/big.md", std::string(MAX_DOCUMENT_BYTES + 1, 'x'));
    write("c/docs/binary.md", std::string("PK\x03\x04\0\0", 6));
    // The mark announces UTF-16, but a single byte follows, which is only half a unit, so the file
    // cannot be decoded.
    write("c/docs/odd.txt", "\xFF\xFE" "a");
    write("wsl/home/binary.md", std::string("\0", 1));
    std::filesystem::create_directory(volumes.root() / "c/docs/folder.md");
    // A symbolic link can be made before its target exists. The target is written on the next
    // line, so the refusal of escape.md comes from the required folder and not from a dangling
    // link.
    std::filesystem::create_symlink(volumes.root() / "c/outside.md", volumes.root() / "c/docs/escape.md");
    write("c/outside.md", "outside");
    open(u"C:\\docs\\a.md");
    app.pendingReloadGeneration = app.watchGeneration;  // an automatic reload is pending
    // Taken once, after a document is shown and a reload is pending. All cases are compared with
    // this one state, so a change left behind by one failed load would also show in the cases
    // after it.
    const json before = observableState();

    struct Case {
        std::u16string path;
        test::ToldText error;
        std::u16string requiredDirectory = {};  // none unless given
    };
    const Case cases[] = {
        {u"", NOT_A_DOCUMENT},
        {u"C:\\docs\\notes.", NOT_A_DOCUMENT},
        {u"C:\\docs\\a.md.bak", NOT_A_DOCUMENT},
        {u"\\\\server\\share\\a.md", NOT_A_DOCUMENT},
        {u"C:\\docs\\missing.md", CANNOT_READ},
        {u"C:\\docs\\folder.md", CANNOT_READ},
        {u"C:\\docs\\big.md", CANNOT_READ},
        {u"C:\\docs\\escape.md", CANNOT_READ, u"C:\\docs"},  // a link leading out of the required folder
        {u"\\\\wsl.localhost\\Ubuntu\\home\\missing.md", CANNOT_READ},
        {u"C:\\docs\\binary.md", NOT_TEXT},
        {u"C:\\docs\\odd.txt", NOT_TEXT},
        {u"\\\\wsl.localhost\\Ubuntu\\home\\binary.md", NOT_TEXT},
    };
    for (const Case& c : cases) {
        webView.posted.clear();
        // Called directly because this test also has to pass a required directory; for most rows
        // it is empty, which sets no restriction.
        openDocument(c.path, OpenMode::Normal, {.within = c.requiredDirectory});
        EXPECT_EQ(webView.posted, std::vector<json>{test::errorMessage(c.error)}) << toUtf8(c.path);
        EXPECT_EQ(observableState(), before) << toUtf8(c.path);
        // The pending reload has to survive the failed load, since the document it belongs to is
        // still the one shown.
        EXPECT_EQ(app.pendingReloadGeneration, app.watchGeneration) << toUtf8(c.path);
    }
}

TEST_F(DocumentOpeningTest, AManualReloadReplacesTheEntryInPlaceAndLeavesTheRecentList) {
    write("c/docs/a.md", "one");
    write("c/docs/b.md", "b");
    open(u"C:\\docs\\a.md");
    open(u"C:\\docs\\b.md");
    // The visits are a.md as 1 and b.md as 2; stepping back shows a.md again with b.md ahead of
    // it. The reload below has to keep both that position and the entry ahead.
    stepHistory(false);
    const json recent = app.recent;  // b.md before a.md; adding a.md again would reorder it
    write("c/docs/a.md", "two");
    webView.posted.clear();

    openDocument(u"C:\\docs\\a.md", OpenMode::ManualReload);
    ASSERT_EQ(postedTypes(), std::vector<std::string>{"document"});
    const json& message = webView.posted[0];
    EXPECT_EQ(message["content"], "two");
    EXPECT_EQ(message["modified"], true);
    EXPECT_EQ(message["historyNavigation"], false);
    EXPECT_EQ(message["navigationId"], "1");
    EXPECT_EQ(message["navigation"], (json{{"canGoBack", false}, {"canGoForward", true}})) << "b.md stays ahead";
    EXPECT_EQ(app.history.entries.size(), 2u);
    // The last number handed out is still 2: the reload reuses visit 1 where a normal opening
    // would have taken 3.
    EXPECT_EQ(app.history.lastNavigationId, 2u);
    EXPECT_EQ(app.recent, recent);
}

TEST_F(DocumentOpeningTest, OpeningTheShownDocumentAgainIsANewVisit) {
    write("c/docs/a.md", "a");
    write("c/docs/b.md", "b");
    open(u"C:\\docs\\a.md");
    open(u"C:\\docs\\b.md");
    stepHistory(false);
    open(u"C:\\docs\\a.md");
    // Before the last opening the history is a.md (1), b.md (2), positioned on the first. Opening
    // drops what lies ahead and appends, leaving a.md (1), a.md (3), so the size is 2 as before
    // and only the entry's path and number tell the difference.
    ASSERT_EQ(app.history.entries.size(), 2u) << "b.md, ahead, is dropped";
    EXPECT_EQ(app.history.entries[1]->document.path, u"C:\\docs\\a.md");
    EXPECT_EQ(lastPosted()["navigationId"], "3");
    EXPECT_EQ(lastPosted()["modified"], false);
}

TEST_F(DocumentOpeningTest, AutomaticReloadsReachOnlyLocalDocuments) {
    write("c/docs/a.md", "a");
    write("wsl/home/w.md", "w");
    std::filesystem::create_directory_symlink(volumes.root() / "wsl/home", volumes.root() / "c/linked");
    const auto autoReload = [](const std::u16string& path) {
        openDocument(path, OpenMode::AutoReload);
    };
    struct Case {
        std::u16string shown;
        std::u16string reloaded;
    };
    // Both sides have to be local. The first three rows show a document that lies in WSL, the
    // third through a drive path; the last shows a local one but asks for a WSL file.
    const Case refused[] = {
        {u"\\\\wsl.localhost\\Ubuntu\\home\\w.md", u"\\\\wsl.localhost\\Ubuntu\\home\\w.md"},
        {u"\\\\wsl.localhost\\Ubuntu\\home\\w.md", u"C:\\docs\\a.md"},
        {u"C:\\linked\\w.md", u"C:\\linked\\w.md"},
        {u"C:\\docs\\a.md", u"\\\\wsl.localhost\\Ubuntu\\home\\w.md"},
    };
    for (const Case& c : refused) {
        open(c.shown);
        // Taken after open, because showing the document is itself a new visit that changes the
        // state.
        const json before = observableState();
        webView.posted.clear();
        autoReload(c.reloaded);
        // Unlike a failed load, a refused automatic reload tells the page nothing.
        EXPECT_TRUE(webView.posted.empty()) << toUtf8(c.shown) << " <- " << toUtf8(c.reloaded);
        EXPECT_EQ(observableState(), before) << toUtf8(c.shown) << " <- " << toUtf8(c.reloaded);
    }

    open(u"C:\\docs\\a.md");
    // The loop above left visits of its own, so the size and the number are compared with the
    // values read here and not with fixed ones.
    const std::size_t entries = app.history.entries.size();
    const auto id = lastPosted()["navigationId"].get<std::string>();
    write("c/docs/a.md", "changed");
    autoReload(u"C:\\docs\\a.md");
    EXPECT_EQ(lastPosted()["content"], "changed");
    EXPECT_EQ(lastPosted()["modified"], true);
    EXPECT_EQ(lastPosted()["navigationId"], id);
    EXPECT_EQ(app.history.entries.size(), entries);
    EXPECT_TRUE(app.watcher.running());
}

}  // namespace
}  // namespace quorva
