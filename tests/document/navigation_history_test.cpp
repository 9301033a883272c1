/*
 * Checks the list of visited documents behind back and forward: which entries stay, which one is
 * current and how much they weigh together. pushDocument adds after the current entry or replaces
 * it, then trims by count and by bytes. The tests move the public index directly to imitate going
 * back. The index, the byte total and the identifiers have to stay in step with the entries after
 * every change, so most tests check several of them at once.
 */
#include "document/navigation_history.h"

#include <gtest/gtest.h>

namespace quorva {
namespace {

constexpr std::uint64_t MIB = 1024 * 1024;

class NavigationHistoryTest : public ::testing::Test {
protected:
    void push(const std::u16string& path, std::uint64_t weight = 1, bool replace = false) {
        DocumentRecord record;
        record.path = path;
        history.pushDocument(std::move(record), weight, replace);
    }

    std::vector<std::u16string> paths() const {
        std::vector<std::u16string> result;
        for (const auto& entry : history.entries) result.push_back(entry->document.path);
        return result;
    }

    // Adds the weights up afresh, to compare with the running total the history keeps itself.
    std::uint64_t weights() const {
        std::uint64_t sum = 0;
        for (const auto& entry : history.entries) sum += entry->weight;
        return sum;
    }

    NavigationHistory history;
};

TEST_F(NavigationHistoryTest, OpeningAfterGoingBackDropsTheForwardEntries) {
    push(u"A", 10);
    push(u"B", 20);
    push(u"C", 30);
    // Goes back from C to A, so B and C become forward entries.
    history.index -= 2;
    push(u"D", 40);
    EXPECT_EQ(paths(), (std::vector<std::u16string>{u"A", u"D"}));
    EXPECT_EQ(history.index, 1u);
    // A's 10 plus D's 40; the 20 and 30 of the dropped entries must be subtracted.
    EXPECT_EQ(history.totalBytes, 50u);
    EXPECT_EQ(history.current()->navigationId, 4u) << "identifiers are never reused";
}

TEST_F(NavigationHistoryTest, ReloadReplacesInPlaceAndKeepsTheVisit) {
    push(u"A", 10);
    push(u"B", 20);
    history.index = 0;
    // The total goes from 30 to 35, because the old weight of 10 leaves before the new 15 counts.
    // The entry keeps identifier 1 and B stays ahead of it.
    push(u"A", 15, true);
    EXPECT_EQ(paths(), (std::vector<std::u16string>{u"A", u"B"}));
    EXPECT_EQ(history.current()->navigationId, 1u);
    EXPECT_EQ(history.lastNavigationId, 2u);
    EXPECT_EQ(history.totalBytes, 35u);
    EXPECT_EQ(history.navigationState(), (nlohmann::json{{"canGoBack", false}, {"canGoForward", true}}));

    NavigationHistory empty;
    empty.pushDocument(DocumentRecord{}, 5, true);
    EXPECT_EQ(empty.entries.size(), 1u) << "nothing to replace: it is added";
    EXPECT_EQ(empty.current()->navigationId, 1u);
}

TEST_F(NavigationHistoryTest, CountLimitEvictsTheOldest) {
    // One more than the limit of 50: "0" leaves, and the index becomes 49 because all positions
    // move down by one.
    for (int i = 0; i < 51; ++i) push(std::u16string(1, char16_t(u'0' + i)));
    EXPECT_EQ(history.entries.size(), 50u);
    EXPECT_EQ(history.entries.front()->document.path, std::u16string(1, u'1'));
    EXPECT_EQ(history.index, 49u);
    EXPECT_EQ(history.totalBytes, weights());
}

TEST_F(NavigationHistoryTest, ByteBudgetNeverEvictsTheCurrentOrALoneEntry) {
    // Together 140 MiB, over the budget. A is the older one, so it goes and B moves to index 0.
    push(u"A", 70 * MIB);
    push(u"B", 70 * MIB);
    EXPECT_EQ(paths(), std::vector<std::u16string>{u"B"});
    EXPECT_EQ(history.index, 0u);

    // Weight can also change after the push, and that trims the list by the same rules.
    history.setCurrentWeight(300 * MIB);
    EXPECT_EQ(paths(), std::vector<std::u16string>{u"B"}) << "a single entry stays however heavy";

    NavigationHistory atStart;
    for (const char16_t* path : {u"A", u"B", u"C"}) {
        DocumentRecord record;
        record.path = path;
        atStart.pushDocument(std::move(record), 10 * MIB, false);
    }
    atStart.index = 0;
    // The total becomes 130 MiB, which is too much. Nothing is older than the current entry, so
    // the trimming takes C from the far end and stops at 120 MiB, which fits.
    atStart.setCurrentWeight(110 * MIB);
    ASSERT_EQ(atStart.entries.size(), 2u);
    EXPECT_EQ(atStart.entries[0]->document.path, u"A");
    EXPECT_EQ(atStart.entries[1]->document.path, u"B") << "the newest goes when the current is oldest";
    EXPECT_EQ(atStart.totalBytes, 120 * MIB);
}

TEST_F(NavigationHistoryTest, NavigationStateFollowsTheIndex) {
    using nlohmann::json;
    EXPECT_EQ(history.navigationState(), (json{{"canGoBack", false}, {"canGoForward", false}}));
    push(u"A");
    EXPECT_EQ(history.navigationState(), (json{{"canGoBack", false}, {"canGoForward", false}}));
    push(u"B");
    EXPECT_EQ(history.navigationState(), (json{{"canGoBack", true}, {"canGoForward", false}}));
    history.clear();
    EXPECT_EQ(history.totalBytes, 0u);
    // A number given out before the clear therefore cannot come to mean a later document.
    EXPECT_EQ(history.lastNavigationId, 2u) << "identifiers keep growing after a clear";
}

}  // namespace
}  // namespace quorva
