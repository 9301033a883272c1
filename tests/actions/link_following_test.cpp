// Following links of the shown document: which targets open, with which fragment, and which
// refusal each other link gets.
#include "actions/link_following.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/document_host.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const test::ToldText& FOLDER_UNKNOWN = test::LINK_FOLDER_UNKNOWN;
const test::ToldText& NOT_RELATIVE = test::LINK_NOT_RELATIVE;
const test::ToldText& NOT_A_DOCUMENT = test::LINK_NOT_A_DOCUMENT;
const test::ToldText& NOT_FOUND = test::LINK_NOT_FOUND;

// C:\docs\a.md is shown; beside it are documents, a folder, an image and links.
class LinkFollowingTest : public test::DocumentHostTest {
protected:
    void SetUp() override {
        DocumentHostTest::SetUp();
        // con.md and image.png really exist, so their refusal is due to their names and not to a
        // missing file.
        for (const char* file : {"c/docs/a.md", "c/docs/b.md", "c/docs/sub/c.md", "c/docs/a b.md", "c/docs/a+b.md",
                                 "c/docs/README", "c/docs/image.png", "c/docs/con.md", "c/x.md", "c/outside.md"})
            write(file, "text");
        // The name would pass as a document, but it belongs to a folder, so the link ends as not
        // found.
        fs::create_directory(volumes.root() / "c/docs/notes.md");
        // The two links differ only in where they lead: escape.md out of C:\docs, which is
        // refused, and alias.md to a file below it, which opens under the link's own path.
        fs::create_symlink(volumes.root() / "c/outside.md", volumes.root() / "c/docs/escape.md");
        fs::create_symlink(volumes.root() / "c/docs/sub/c.md", volumes.root() / "c/docs/alias.md");
    }
};

TEST_F(LinkFollowingTest, LinksOpenDocumentsInTheFolderAndBelowOnly) {
    struct Case {
        std::string href;
        std::u16string opened;  // empty: refused with `error`
        test::ToldText error;
        std::optional<std::string> fragment;
    };
    // Escapes are decoded before the path is judged: sub%2Fc.md opens sub\c.md, and %2e%2e/x.md is
    // refused just like ../x.md. A plus sign stays a plus sign. The fragment starts at the first
    // #, so b.md#a#b gives a#b. A bad escape there, as in b.md#%zz, costs only the fragment, while
    // one in the path, as in %zz.md, refuses the link.
    const Case cases[] = {
        {"b.md", u"C:\\docs\\b.md", {}, {}},
        {"a.md#top", u"C:\\docs\\a.md", {}, "top"},  // the shown document again: a new visit
        {"sub/c.md", u"C:\\docs\\sub\\c.md", {}, {}},
        {"./sub//c.md", u"C:\\docs\\sub\\c.md", {}, {}},
        {"sub%2Fc.md", u"C:\\docs\\sub\\c.md", {}, {}},
        {"sub%5Cc.md", u"C:\\docs\\sub\\c.md", {}, {}},
        {"a%20b.md", u"C:\\docs\\a b.md", {}, {}},
        {"a+b.md", u"C:\\docs\\a+b.md", {}, {}},
        {"README", u"C:\\docs\\README", {}, {}},
        {"alias.md", u"C:\\docs\\alias.md", {}, {}},  // a link that stays inside
        {"b.md#intro", u"C:\\docs\\b.md", {}, "intro"},
        {"b.md#%E8%A6%8B%E5%87%BA%E3%81%97", u"C:\\docs\\b.md", {}, "見出し"},
        {"b.md#%zz", u"C:\\docs\\b.md", {}, {}},
        {"b.md#", u"C:\\docs\\b.md", {}, {}},
        {"b.md#a#b", u"C:\\docs\\b.md", {}, "a#b"},
        {"", u"", NOT_RELATIVE, {}},
        {"#top", u"", NOT_RELATIVE, {}},
        {"../x.md", u"", NOT_RELATIVE, {}},
        {"sub/../b.md", u"", NOT_RELATIVE, {}},
        {"%2e%2e/x.md", u"", NOT_RELATIVE, {}},
        {"/x.md", u"", NOT_RELATIVE, {}},
        {"\\x.md", u"", NOT_RELATIVE, {}},
        {"C:/x.md", u"", NOT_RELATIVE, {}},
        {"file:x.md", u"", NOT_RELATIVE, {}},
        {"https://example.com/b.md", u"", NOT_RELATIVE, {}},
        {"b.md?v=1", u"", NOT_RELATIVE, {}},
        {"b.md.", u"", NOT_RELATIVE, {}},
        {"b.md%20", u"", NOT_RELATIVE, {}},
        {"%00.md", u"", NOT_RELATIVE, {}},
        {"%zz.md", u"", NOT_RELATIVE, {}},
        {"%4.md", u"", NOT_RELATIVE, {}},
        {"%FF.md", u"", NOT_RELATIVE, {}},
        {"\xFF.md", u"", NOT_RELATIVE, {}},
        {"image.png", u"", NOT_A_DOCUMENT, {}},
        {"con.md", u"", NOT_A_DOCUMENT, {}},  // a device name on a drive, whatever the folder holds
        {"missing.md", u"", NOT_FOUND, {}},
        {"notes.md", u"", NOT_FOUND, {}},
        {"escape.md", u"", NOT_FOUND, {}},
    };
    for (const Case& c : cases) {
        // Links resolve against the shown document, and the previous case may have moved on, for
        // example to C:\docs\sub, so each case starts from a.md again.
        open(u"C:\\docs\\a.md");
        // Read after that opening, so a followed link has to take exactly the next number.
        const std::uint64_t visits = app.history.lastNavigationId;
        webView.posted.clear();
        openRelative(c.href);
        if (c.opened.empty()) {
            EXPECT_EQ(webView.posted, std::vector<json>{test::errorMessage(c.error)}) << c.href;
            // A refused link leaves the shown document in place.
            EXPECT_EQ(currentDocument().path, u"C:\\docs\\a.md") << c.href;
            continue;
        }
        ASSERT_EQ(postedTypes(), std::vector<std::string>{"document"}) << c.href;
        const json& message = webView.posted[0];
        EXPECT_EQ(message["path"], toUtf8(c.opened)) << c.href;
        EXPECT_EQ(message["navigationId"], std::to_string(visits + 1)) << c.href;
        EXPECT_EQ(message["historyNavigation"], false) << c.href;
        EXPECT_EQ(message["modified"], false) << c.href;
        // A link without a usable fragment must leave the member out altogether, not send it
        // empty.
        EXPECT_EQ(message.contains("fragment"), c.fragment.has_value()) << c.href;
        if (c.fragment) {
            EXPECT_EQ(message["fragment"], *c.fragment) << c.href;
        }
        // The newest document stands first in the recent list.
        EXPECT_EQ(app.recent[0]["path"], toUtf8(c.opened)) << c.href;
    }
}

TEST_F(LinkFollowingTest, FromTheRootOfAVolumeLinksResolveBelowIt) {
    write("wsl/top.md", "top");
    write("wsl/home/a.md", "a");
    struct Case {
        std::u16string shown;
        std::string href;
        std::u16string opened;
    };
    // The folder of C:\x.md is the root, which already ends in a backslash; joining docs/b.md to
    // it must give C:\docs\b.md, with neither a doubled nor a missing separator. The second row
    // asks the same of the root of a WSL distribution.
    const Case cases[] = {
        {u"C:\\x.md", "docs/b.md", u"C:\\docs\\b.md"},
        {u"\\\\wsl.localhost\\Ubuntu\\top.md", "home/a.md", u"\\\\wsl.localhost\\Ubuntu\\home\\a.md"},
    };
    for (const auto& [shown, href, opened] : cases) {
        open(shown);
        webView.posted.clear();
        openRelative(href);
        ASSERT_EQ(postedTypes(), std::vector<std::string>{"document"}) << toUtf8(shown);
        EXPECT_EQ(webView.posted[0]["path"], toUtf8(opened));
    }
}

// With no document there is no folder to resolve against, and the page is not even sent an error.
TEST_F(LinkFollowingTest, WithoutADocumentLinksDoNothing) {
    openRelative("b.md");
    EXPECT_TRUE(webView.posted.empty());
    EXPECT_TRUE(app.history.entries.empty());
}

// The counterpart of the con.md row above: the same name is refused on a drive and opens here.
TEST_F(LinkFollowingTest, InsideWslDeviceNamesAreOrdinaryFiles) {
    write("wsl/home/a.md", "a");
    write("wsl/home/con.md", "con");
    open(u"\\\\wsl.localhost\\Ubuntu\\home\\a.md");
    webView.posted.clear();
    openRelative("con.md");
    ASSERT_EQ(postedTypes(), std::vector<std::string>{"document"});
    EXPECT_EQ(webView.posted[0]["path"], "\\\\wsl.localhost\\Ubuntu\\home\\con.md");
    // The first document took snapshot 1; following the link opens another document, which takes
    // its own.
    EXPECT_EQ(webView.posted[0]["snapshotId"], "2");
}

TEST_F(LinkFollowingTest, WhereTheFolderCannotBeCheckedNoLinkIsExamined) {
    write("legacy/a.md", "a");
    write("legacy/b.md", "b");
    open(u"\\\\wsl$\\Legacy\\a.md");
    // Apart from b.md, these would be refused as not relative in a folder that can be checked.
    // Getting the folder error for all four shows that the folder is judged before the link is
    // looked at.
    for (const char* href : {"b.md", "../x.md", "#top", ""}) {
        webView.posted.clear();
        openRelative(href);
        EXPECT_EQ(webView.posted, std::vector<json>{test::errorMessage(FOLDER_UNKNOWN)}) << href;
    }
    // Only the opening of a.md is in the history; b.md exists, yet the link to it added no visit.
    EXPECT_EQ(app.history.entries.size(), 1u);
}

}  // namespace
}  // namespace quorva
