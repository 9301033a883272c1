/*
 * Exercises a store of preloaded resources that belongs to one id at a time, using a hand-moved
 * clock and a loader that reads from a map instead of a disk. The order of calls is reset,
 * prepare, then find; seal may come before or after prepare and ends the chance to load. What
 * prepare returns is the number of distinct keys it could not supply plus the count passed in as
 * its last argument, and later calls for the same id get that first result again.
 */
#include "document/snapshot.h"

#include <gtest/gtest.h>

#include <map>

namespace quorva::snapshot {
namespace {

constexpr std::uint64_t MiB = 1'048'576;

// A clock the test moves, and a loader over named sizes that counts its calls.
struct Fixture {
    // Read by the snapshot through its clock callback. It starts above zero, so a reset with a
    // window of 10'000 puts the deadline at 11'000.
    std::uint64_t now = 1000;
    // Maps each loadable key to its size in bytes; a key that is absent here fails to load.
    std::map<std::u16string, std::uint64_t> files;
    std::vector<std::u16string> loaded;
    // The limits are 256 entries, 64 MiB in total and 32 MiB for one resource. The callback
    // captures this fixture's address, so a fixture must stay where it was built.
    Snapshot snapshot{256, 64 * MiB, 32 * MiB, [this] { return now; }};

    Loader loader() {
        return [this](const std::u16string& key, std::uint64_t budget) -> std::optional<Resource> {
            // Recorded before the lookup, so failed and oversized loads count as calls too.
            loaded.push_back(key);
            const auto it = files.find(key);
            // The loader itself has to honour the budget; a resource of exactly that size still
            // fits.
            if (it == files.end() || it->second > budget) return std::nullopt;
            return Resource{u"image/png", std::string(it->second, 'x')};
        };
    }
};

// Without a reset there is no id to serve, and sealing does not make the snapshot ready. Even the
// empty id matches nothing: one key not supplied plus the 2 passed in gives 3.
TEST(Snapshot, AnEmptySnapshotNeverPreparesNorAnswers) {
    Fixture f;
    f.files[u"a.png"] = 1;
    f.snapshot.seal();
    EXPECT_FALSE(f.snapshot.ready);
    EXPECT_EQ(f.snapshot.prepare("", {u"a.png"}, f.loader(), 2), 3u);
    EXPECT_EQ(f.snapshot.find("", u"a.png"), nullptr);
    EXPECT_TRUE(f.loaded.empty());
}

TEST(Snapshot, PreparesOnceAndAnswersOnlyItsOwnId) {
    Fixture f;
    f.files[u"img\\a.png"] = 10;
    f.snapshot.reset("1", 10'000);
    EXPECT_EQ(f.snapshot.find("1", u"img\\a.png"), nullptr) << "nothing before preparation";
    EXPECT_EQ(f.snapshot.prepare("2", {u"img\\a.png"}, f.loader(), 0), 1u) << "stale id";
    EXPECT_TRUE(f.loaded.empty());

    // Only missing.png fails, and the 1 passed in brings the result to 2.
    EXPECT_EQ(f.snapshot.prepare("1", {u"img\\a.png", u"missing.png", u"img\\a.png"}, f.loader(), 1), 2u);
    EXPECT_EQ(f.loaded.size(), 2u) << "a duplicate is neither loaded nor counted";
    ASSERT_NE(f.snapshot.find("1", u"img\\a.png"), nullptr);
    EXPECT_EQ(f.snapshot.find("1", u"img\\a.png")->bytes.size(), 10u);
    EXPECT_EQ(f.snapshot.find("1", u"IMG\\a.png"), nullptr) << "keys are case-sensitive";
    EXPECT_EQ(f.snapshot.find("1", u"missing.png"), nullptr);
    EXPECT_EQ(f.snapshot.find("2", u"img\\a.png"), nullptr);

    // Neither the new key nor the 5 has any effect once the snapshot is prepared.
    EXPECT_EQ(f.snapshot.prepare("1", {u"other.png"}, f.loader(), 5), 2u) << "the stored result";
    EXPECT_EQ(f.loaded.size(), 2u);
    EXPECT_EQ(f.snapshot.usedBytes, 10u);
}

// A resource that does not fit is skipped without ending the run: a and b use 60 MiB, c would need
// 30 of the remaining 4 and fails, and d still fits, for 61 MiB in use.
TEST(Snapshot, LimitsOfCountTotalAndSingleResource) {
    Fixture f;
    f.files = {{u"a", 30 * MiB}, {u"b", 30 * MiB}, {u"c", 30 * MiB}, {u"d", 1 * MiB}};
    f.snapshot.reset("1", 10'000);
    EXPECT_EQ(f.snapshot.prepare("1", {u"a", u"b", u"c", u"d"}, f.loader(), 0), 1u);
    EXPECT_EQ(f.snapshot.usedBytes, 61 * MiB);
    EXPECT_EQ(f.snapshot.find("1", u"c"), nullptr);
    EXPECT_NE(f.snapshot.find("1", u"d"), nullptr);

    Fixture single;
    single.files = {{u"big", 40 * MiB}, {u"exact", 32 * MiB}};
    single.snapshot.reset("1", 10'000);
    EXPECT_EQ(single.snapshot.prepare("1", {u"big", u"exact"}, single.loader(), 0), 1u);
    EXPECT_NE(single.snapshot.find("1", u"exact"), nullptr);

    Fixture many;
    std::vector<std::u16string> keys;
    for (int i = 0; i < 300; ++i) {
        // Makes 300 distinct keys: the letter repeats after 26, but the run of x grows by one each
        // time, so 0 gives "iAx" and 26 gives "iAxx".
        keys.push_back(u"i" + std::u16string(1, char16_t(u'A' + i % 26)) + std::u16string(i / 26 + 1, u'x'));
        many.files[keys.back()] = 1;
    }
    many.snapshot.reset("1", 10'000);
    // 300 keys less the 256 allowed leaves 44, and the loader is not even called for those.
    EXPECT_EQ(many.snapshot.prepare("1", keys, many.loader(), 0), 44u);
    EXPECT_EQ(many.loaded.size(), 256u);
    EXPECT_NE(many.snapshot.find("1", keys[255]), nullptr);
    EXPECT_EQ(many.snapshot.find("1", keys[256]), nullptr);
}

TEST(Snapshot, TheWindowClosesBetweenFilesAndAtTheDeadline) {
    Fixture late;
    late.files = {{u"a", 1}, {u"b", 1}};
    late.snapshot.reset("1", 10'000);
    // Lands exactly on the deadline, which already counts as expired. The result is then two
    // distinct keys plus the 3 passed in, 5.
    late.now += 10'000;
    EXPECT_EQ(late.snapshot.prepare("1", {u"a", u"b", u"a"}, late.loader(), 3), 5u);
    EXPECT_TRUE(late.loaded.empty());
    EXPECT_TRUE(late.snapshot.expired && late.snapshot.expiryCounted);

    // A slow read closes the window for the files after it, not for itself.
    Fixture slow;
    slow.files = {{u"a", 1}, {u"b", 1}};
    slow.snapshot.reset("1", 10'000);
    const Loader base = slow.loader();
    const Loader slowLoader = [&](const std::u16string& key, std::uint64_t budget) {
        // The clock jumps during the read of a, so a is stored and b finds the window closed.
        slow.now += 10'000;
        return base(key, budget);
    };
    EXPECT_EQ(slow.snapshot.prepare("1", {u"a", u"b"}, slowLoader, 0), 1u);
    EXPECT_NE(slow.snapshot.find("1", u"a"), nullptr);
}

TEST(Snapshot, SealedBeforePreparationCountsTheNextRequestOnce) {
    Fixture f;
    f.files = {{u"a", 1}};
    f.snapshot.reset("7", 10'000);
    // Sealing first leaves nothing to load, so the snapshot is ready and expired at once. The flag
    // expiryCounted stays false until a prepare has reported the lost keys: a and b, plus the 1
    // passed in, make 3.
    f.snapshot.seal();
    EXPECT_TRUE(f.snapshot.ready && f.snapshot.expired);
    EXPECT_FALSE(f.snapshot.expiryCounted);
    EXPECT_EQ(f.snapshot.prepare("7", {u"a", u"a", u"b"}, f.loader(), 1), 3u);
    EXPECT_TRUE(f.snapshot.expiryCounted);
    EXPECT_EQ(f.snapshot.prepare("7", {u"a"}, f.loader(), 0), 3u);
    EXPECT_TRUE(f.loaded.empty());

    // Sealing a prepared snapshot keeps what it holds.
    Fixture prepared;
    prepared.files = {{u"a", 1}};
    prepared.snapshot.reset("1", 10'000);
    prepared.snapshot.prepare("1", {u"a"}, prepared.loader(), 0);
    prepared.snapshot.seal();
    EXPECT_FALSE(prepared.snapshot.expired);
    EXPECT_NE(prepared.snapshot.find("1", u"a"), nullptr);
}

TEST(Snapshot, AResetStartsOverAndTheDeadlineSaturates) {
    Fixture f;
    f.files = {{u"a", 1}};
    f.snapshot.reset("1", 10'000);
    f.snapshot.prepare("1", {u"a"}, f.loader(), 0);
    // Five below the largest value, so adding 10'000 would wrap round to 9'994 and the new window
    // would look long past.
    f.now = ~std::uint64_t(0) - 5;
    f.snapshot.reset("2", 10'000);
    EXPECT_EQ(f.snapshot.deadline, ~std::uint64_t(0));
    EXPECT_TRUE(f.snapshot.entries.empty());
    EXPECT_EQ(f.snapshot.usedBytes, 0u);
    EXPECT_FALSE(f.snapshot.sealed || f.snapshot.ready);
    EXPECT_EQ(f.snapshot.find("1", u"a"), nullptr);
}

}  // namespace
}  // namespace quorva::snapshot
