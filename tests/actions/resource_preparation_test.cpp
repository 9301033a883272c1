// The page's "prepareResources" request: which images of the shown document are read into
// its snapshot, and what the page is told about the rest.
#include "actions/resource_preparation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "actions/history_stepping.h"
#include "support/document_host.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The "1" is the snapshot id; what follows the last slash is the image's path relative to the
// document's folder.
const std::string SNAPSHOT_1 = "https://doc.kestrune.invalid/__snapshot__:/1/";

// A null argument leaves its key out of the message altogether, which is how the tests ask without
// an id or without a list.
json request(const json& id, const json& resources) {
    json message = {{"type", "prepareResources"}};
    if (!id.is_null()) message["snapshotId"] = id;
    if (!resources.is_null()) message["resources"] = resources;
    return message;
}

json prepared(const std::string& id, std::uint64_t unavailable) {
    return {{"type", "resourcesPrepared"}, {"snapshotId", id}, {"unavailable", unavailable}};
}

// \\wsl.localhost\Ubuntu\home\docs\a.md with images beside and below it, and one outside
// reached through a link.
class ResourcePreparationTest : public test::DocumentHostTest {
protected:
    // escape.png lies below the document's folder by name, but its target secret.png lies outside
    // it. Only a check of the resolved path can tell. notes.txt exists as well, so its refusal is
    // about its type.
    void SetUp() override {
        DocumentHostTest::SetUp();
        write("wsl/home/docs/a.md", "![a](img/a.png)");
        write("wsl/home/docs/img/a.png", "PNG-A");
        write("wsl/home/docs/img/b.gif", "GIF-B");
        write("wsl/home/docs/notes.txt", "not an image");
        write("wsl/home/secret.png", "SECRET");
        fs::create_symlink(volumes.root() / "wsl/home/secret.png", volumes.root() / "wsl/home/docs/img/escape.png");
        write("c/docs/local.md", "local");
    }

    static void openWsl() { open(u"\\\\wsl.localhost\\Ubuntu\\home\\docs\\a.md"); }
};

// Ten elements are sent. a.png and b.gif are read, and the ?v=2 address falls together with a.png.
// The other seven fail: a missing file, a text file, a link leading out, a path climbing out,
// another snapshot's address, another host, and a number.
TEST_F(ResourcePreparationTest, TheShownSnapshotLoadsImagesBelowTheFolderOnce) {
    openWsl();
    webView.posted.clear();
    prepareResources(request("1", json::array({
                                      SNAPSHOT_1 + "img/a.png",
                                      SNAPSHOT_1 + "img/a.png?v=2",  // the same key: loaded and counted once
                                      SNAPSHOT_1 + "img/./b.gif#x",
                                      SNAPSHOT_1 + "missing.png",
                                      SNAPSHOT_1 + "notes.txt",
                                      SNAPSHOT_1 + "img/escape.png",
                                      SNAPSHOT_1 + "../secret.png",
                                      "https://doc.kestrune.invalid/__snapshot__:/2/img/a.png",
                                      "https://app.kestrune.invalid/img/a.png",
                                      5,
                                  })));
    // A finished preparation is followed by the navigation state; requests that prepare nothing
    // get the reply alone.
    const json expectedNavigation = {{"type", "navigation"}, {"canGoBack", false}, {"canGoForward", false}};
    EXPECT_EQ(webView.posted, (std::vector<json>{prepared("1", 7), expectedNavigation}));

    const snapshot::Snapshot& snapshot = currentDocument().snapshot;
    // Keys are relative paths with backslashes, without query, fragment or "." steps, so
    // img/./b.gif#x is stored as img\b.gif.
    const snapshot::Resource* a = snapshot.find("1", u"img\\a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->bytes, "PNG-A");
    EXPECT_EQ(a->contentType, u"image/png");
    ASSERT_NE(snapshot.find("1", u"img\\b.gif"), nullptr);
    EXPECT_EQ(snapshot.find("1", u"img\\escape.png"), nullptr);
    // Five bytes of "PNG-A" and five of "GIF-B"; a second copy of a.png would make it 15.
    EXPECT_EQ(snapshot.usedBytes, 10u);
    // 15 bytes of text plus 10 of images: the history's total is 25 and must grow with the
    // snapshot.
    EXPECT_EQ(app.history.totalBytes, std::string("![a](img/a.png)").size() + 10) << "the entry was re-weighed";

    // Prepared once: a later request reads nothing, whatever it lists.
    fs::remove(volumes.root() / "wsl/home/docs/img/b.gif");
    webView.posted.clear();
    // A fresh count of this one missing image would be 1, so the 7 shows that the stored result is
    // repeated. b.gif is still found although its file is gone.
    prepareResources(request("1", json::array({SNAPSHOT_1 + "img/c.png"})));
    EXPECT_EQ(webView.posted[0], prepared("1", 7));
    EXPECT_NE(snapshot.find("1", u"img\\b.gif"), nullptr);
}

TEST_F(ResourcePreparationTest, ADocumentAtTheRootOfADistributionFindsItsImages) {
    write("wsl/top.md", "top");
    // The document's folder is the root of the share itself, with no folder name between the
    // distribution and the file.
    open(u"\\\\wsl.localhost\\Ubuntu\\top.md");
    webView.posted.clear();
    prepareResources(request("1", json::array({SNAPSHOT_1 + "home/docs/img/a.png"})));
    EXPECT_EQ(webView.posted.at(0), prepared("1", 0));
    EXPECT_NE(currentDocument().snapshot.find("1", u"home\\docs\\img\\a.png"), nullptr);
}

// Without a matching snapshot the elements are counted unseen: the number, the null and the bare
// "x" weigh as much as the two addresses, giving 5.
TEST_F(ResourcePreparationTest, RequestsForNoShownSnapshotCountEveryElement) {
    const json five = json::array({SNAPSHOT_1 + "img/a.png", SNAPSHOT_1 + "img/b.gif", 1, nullptr, "x"});
    struct Case {
        const char* situation;
        std::u16string shown;  // empty: nothing shown
        json request;
        json reply;
    };
    // The row without a document has to come first, since no later row closes what an earlier one
    // opened. The reply repeats the id if it is a string and gives "" otherwise; ids are compared
    // as text, so "01" is not "1". A missing list, or one that is no array, counts 0.
    const Case cases[] = {
        {"no document", u"", request("1", five), prepared("1", 5)},
        {"a local document", u"C:\\docs\\local.md", request("1", five), prepared("1", 5)},
        {"a local document, no list", u"C:\\docs\\local.md", request("1", nullptr), prepared("1", 0)},
        {"a local document, a list that is no array", u"C:\\docs\\local.md", request("1", "img/a.png"),
         prepared("1", 0)},
        {"no id", u"\\\\wsl.localhost\\Ubuntu\\home\\docs\\a.md", request(nullptr, five), prepared("", 5)},
        {"an id that is no string", u"\\\\wsl.localhost\\Ubuntu\\home\\docs\\a.md", request(1, five),
         prepared("", 5)},
        {"an empty id", u"\\\\wsl.localhost\\Ubuntu\\home\\docs\\a.md", request("", five), prepared("", 5)},
        {"another id", u"\\\\wsl.localhost\\Ubuntu\\home\\docs\\a.md", request("01", five), prepared("01", 5)},
    };
    for (const Case& c : cases) {
        if (!c.shown.empty()) open(c.shown);  // no request here names the id of the load
        webView.posted.clear();
        prepareResources(c.request);
        // The whole list is compared, so a navigation message after the reply would fail the test.
        EXPECT_EQ(webView.posted, std::vector<json>{c.reply}) << c.situation;
        EXPECT_FALSE(currentDocument().snapshot.ready) << c.situation << ": nothing was prepared";
    }
}

// Unlike the local document above, where a missing list counts 0, here the id matches: the missing
// list itself counts as one failure, and the snapshot is treated as prepared.
TEST_F(ResourcePreparationTest, AMatchingRequestWithoutAListCountsOne) {
    openWsl();
    webView.posted.clear();
    prepareResources(request("1", nullptr));
    EXPECT_EQ(webView.posted.at(0), prepared("1", 1));
    EXPECT_EQ(postedTypes(), (std::vector<std::string>{"resourcesPrepared", "navigation"}));
}

TEST_F(ResourcePreparationTest, TheSnapshotOfAnEarlierLoadIsStale) {
    openWsl();
    openWsl();
    // Opening the same file again gives a new id, so a request still naming "1" belongs to a load
    // that is no longer shown.
    ASSERT_EQ(lastPosted()["snapshotId"], "2");
    webView.posted.clear();
    // The image exists and would load under the right id; the count of 1 comes from the stale id
    // alone.
    prepareResources(request("1", json::array({SNAPSHOT_1 + "img/a.png"})));
    EXPECT_EQ(webView.posted, std::vector<json>{prepared("1", 1)});
    EXPECT_FALSE(currentDocument().snapshot.ready);
    // The late request must not fill the oldest history entry either.
    EXPECT_EQ(app.history.entries[0]->document.snapshot.find("1", u"img\\a.png"), nullptr);
}

TEST_F(ResourcePreparationTest, WithoutTheFolderKnownEveryImageFails) {
    write("legacy/docs/a.md", "a");
    // The image is on disk in the right place, so its failure below is not that of a missing file.
    write("legacy/docs/img/a.png", "PNG-A");
    open(u"\\\\wsl$\\Legacy\\docs\\a.md");
    webView.posted.clear();
    prepareResources(request("1", json::array({"https://doc.kestrune.invalid/__snapshot__:/1/img/a.png"})));
    EXPECT_EQ(webView.posted.at(0), prepared("1", 1));
    EXPECT_EQ(currentDocument().snapshot.find("1", u"img\\a.png"), nullptr);
}

// The document is left before its images were requested. On its return they are no longer read,
// because they might not match the text kept in the history; the request only settles how many are
// unavailable.
TEST_F(ResourcePreparationTest, ImagesOfADocumentLeftUnpreparedAreCountedWhenItReturns) {
    openWsl();
    open(u"C:\\docs\\local.md");
    stepHistory(false);
    ASSERT_EQ(lastPosted()["resourcesIncomplete"], true);

    webView.posted.clear();
    // The two equal addresses count once and the 5 once, giving 2. Counting plain elements, as for
    // a snapshot that is not shown, would give 3.
    prepareResources(request("1", json::array({SNAPSHOT_1 + "img/a.png", SNAPSHOT_1 + "img/a.png", 5})));
    EXPECT_EQ(webView.posted.at(0), prepared("1", 2)) << "one rejected element and one distinct key";
    EXPECT_EQ(currentDocument().snapshot.find("1", u"img\\a.png"), nullptr) << "nothing is read any more";

    // Leaving and returning posts the document again, now with the stored result: prepared, 2
    // unavailable, and no longer incomplete.
    stepHistory(true);
    stepHistory(false);
    EXPECT_EQ(lastPosted()["resourcesPrepared"], true);
    EXPECT_EQ(lastPosted()["resourceUnavailable"], 2);
    EXPECT_EQ(lastPosted()["resourcesIncomplete"], false);
}

}  // namespace
}  // namespace quorva
