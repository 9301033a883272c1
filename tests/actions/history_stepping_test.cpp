// Back and forward through visited documents, and sending the shown one again, as the page
// sees it.
#include "actions/history_stepping.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "actions/page_ready.h"
#include "actions/resource_preparation.h"
#include "support/document_host.h"

namespace quorva {
namespace {

using nlohmann::json;

// The expected values of both message forms: nested under "navigation" in a document message, or,
// with a type added, the whole message sent for an impossible step.
json navigation(bool canGoBack, bool canGoForward) {
    return {{"canGoBack", canGoBack}, {"canGoForward", canGoForward}};
}

class HistorySteppingTest : public test::DocumentHostTest {
protected:
    void SetUp() override {
        // An override replaces the base's SetUp, so it has to be called here.
        DocumentHostTest::SetUp();
        write("c/docs/a.md", "# a");
        write("c/docs/b.md", "# b");
    }
};

TEST_F(HistorySteppingTest, StepsShowTheStoredTextWithoutReadingTheFileAgain) {
    open(u"C:\\docs\\a.md");
    open(u"C:\\docs\\b.md");
    // With a.md gone from the disk, the "# a" expected below can only come from the history entry.
    std::filesystem::remove(volumes.root() / "c/docs/a.md");
    const std::uint64_t generation = app.watchGeneration;
    webView.posted.clear();

    stepHistory(false);
    ASSERT_EQ(postedTypes(), std::vector<std::string>{"document"});
    const json& back = webView.posted[0];
    EXPECT_EQ(back["path"], "C:\\docs\\a.md");
    EXPECT_EQ(back["content"], "# a");
    EXPECT_EQ(back["navigationId"], "1");
    EXPECT_EQ(back["navigation"], navigation(false, true));
    EXPECT_EQ(back["historyNavigation"], true);
    EXPECT_EQ(back["modified"], false);
    EXPECT_EQ(back["recent"], app.recent);
    EXPECT_EQ(title(), "a.md \u2014 Kestrune");
    EXPECT_EQ(app.watchGeneration, generation + 1) << "notices for b.md are dropped from now on";

    // This step adds to webView.posted, which may move its elements, so the reference back must
    // not be used from here on.
    stepHistory(true);
    EXPECT_EQ(lastPosted()["path"], "C:\\docs\\b.md");
    EXPECT_EQ(lastPosted()["navigationId"], "2");
    EXPECT_EQ(lastPosted()["navigation"], navigation(true, false));
    EXPECT_EQ(lastPosted()["historyNavigation"], true);
    EXPECT_EQ(title(), "b.md \u2014 Kestrune");
    EXPECT_EQ(app.history.entries.size(), 2u);
}

TEST_F(HistorySteppingTest, AReloadedEntryShownByAStepIsNotModified) {
    open(u"C:\\docs\\a.md");
    openDocument(u"C:\\docs\\a.md", OpenMode::ManualReload);
    // Stops the test unless the reload was marked as modified; otherwise the false expected at the
    // end would show nothing. The mark belongs to the message that reports the reload and does not
    // come back with the entry.
    ASSERT_EQ(lastPosted()["modified"], true);
    open(u"C:\\docs\\b.md");
    stepHistory(false);
    EXPECT_EQ(lastPosted()["path"], "C:\\docs\\a.md");
    EXPECT_EQ(lastPosted()["modified"], false);
}

TEST_F(HistorySteppingTest, AnImpossibleStepOnlyReportsWhatIsPossible) {
    // Steps in a direction that has no entry and expects a single message, the given state plus
    // the type "navigation", with everything observable left as it was.
    const auto expectOnlyNavigation = [&](bool forward, const json& state) {
        const json before = observableState();
        webView.posted.clear();
        stepHistory(forward);
        json expected = state;
        expected["type"] = "navigation";
        EXPECT_EQ(webView.posted, std::vector<json>{expected}) << (forward ? "forward" : "back");
        EXPECT_EQ(observableState(), before);
    };
    // The calls walk through the positions in order: an empty history, a single entry, the last of
    // two, and, after a step back, the first of two.
    expectOnlyNavigation(false, navigation(false, false));
    expectOnlyNavigation(true, navigation(false, false));
    open(u"C:\\docs\\a.md");
    expectOnlyNavigation(false, navigation(false, false));
    expectOnlyNavigation(true, navigation(false, false));
    open(u"C:\\docs\\b.md");
    expectOnlyNavigation(true, navigation(true, false));
    stepHistory(false);
    expectOnlyNavigation(false, navigation(false, true));
}

TEST_F(HistorySteppingTest, AReloadedPageGetsTheShownDocumentAgain) {
    resendCurrentDocument();
    EXPECT_TRUE(webView.posted.empty()) << "nothing shown yet";

    open(u"C:\\docs\\a.md");
    open(u"C:\\docs\\b.md");
    stepHistory(false);
    const json before = observableState();
    webView.posted.clear();
    resendCurrentDocument();
    ASSERT_EQ(postedTypes(), std::vector<std::string>{"document"});
    EXPECT_EQ(webView.posted[0]["path"], "C:\\docs\\a.md");
    EXPECT_EQ(webView.posted[0]["navigationId"], "1");
    EXPECT_EQ(webView.posted[0]["navigation"], navigation(false, true));
    // Sending again is not a step, so the flag is false even though a.md was reached by stepping
    // back.
    EXPECT_EQ(webView.posted[0]["historyNavigation"], false);
    EXPECT_EQ(observableState(), before);
}

TEST_F(HistorySteppingTest, AWslDocumentResentBeforeItsImagesWerePreparedStillGetsThem) {
    write("wsl/home/w.md", "w");
    write("wsl/home/pic.png", "PNG");
    open(u"\\\\wsl.localhost\\Ubuntu\\home\\w.md");
    EXPECT_FALSE(lastPosted().contains("resourcesPrepared")) << "its images are still to be prepared";

    // The page announces itself twice in quick succession; each time it gets the document.
    onPageReady();
    onPageReady();
    EXPECT_EQ(lastPosted()["type"], "document");
    EXPECT_FALSE(lastPosted().contains("resourcesPrepared")) << "the page is still to ask for its images";

    webView.posted.clear();
    // The request names snapshot 1, the one taken when the document was opened. It can succeed
    // only if the two announcements above neither replaced that snapshot nor ended its
    // preparation.
    prepareResources({{"type", "prepareResources"},
                      {"snapshotId", "1"},
                      {"resources", json::array({"https://doc.kestrune.invalid/__snapshot__:/1/pic.png"})}});
    // at(0) throws if nothing was posted, where [0] would read past the end.
    EXPECT_EQ(webView.posted.at(0), (json{{"type", "resourcesPrepared"}, {"snapshotId", "1"}, {"unavailable", 0}}));
    EXPECT_NE(currentDocument().snapshot.find("1", u"pic.png"), nullptr);
}

TEST_F(HistorySteppingTest, LeavingAWslDocumentEndsItsPreparation) {
    write("wsl/home/w.md", "w");
    open(u"\\\\wsl.localhost\\Ubuntu\\home\\w.md");
    open(u"C:\\docs\\a.md");
    // Opening another document seals the snapshot although no images were ever asked for.
    EXPECT_TRUE(app.history.entries[0]->document.snapshot.sealed);
    EXPECT_FALSE(lastPosted().contains("resourcesPrepared")) << "a local document has no snapshot";

    stepHistory(false);
    // Stepping back takes no new snapshot: the number is still 1. The sealed one counts as
    // prepared, so the page need not ask again, and as incomplete, because its preparation was cut
    // short.
    EXPECT_EQ(lastPosted()["snapshotId"], "1");
    EXPECT_EQ(lastPosted()["resourcesPrepared"], true);
    EXPECT_EQ(lastPosted()["resourcesIncomplete"], true);
    EXPECT_FALSE(app.watcher.running());
}

}  // namespace
}  // namespace quorva
