/*
 * Checks the path rules that the file code relies on, mostly on text alone and without touching a
 * disk. classifyPath comes first: it brings a drive or WSL path into one canonical form and
 * refuses the rest, and the functions for extended paths, parents, equality and containment are
 * expected to agree with it. Equality and containment also ask whether a volume folds letter case,
 * so those tests install a drive map for their own duration. Invalid input gives empty strings or
 * false throughout, even when a path is compared with itself.
 */
#include "document/paths.h"

#include <gtest/gtest.h>

#include <string>

#include "support/volumes.h"

namespace quorva {
namespace {

// Makes failure messages printable: each unit outside ASCII becomes a question mark, so a
// surrogate pair shows as two.
std::string narrow(std::u16string_view text) {
    std::string out;
    for (const char16_t unit : text) out += unit < 0x80 ? static_cast<char>(unit) : '?';
    return out;
}

struct ClassifyCase {
    std::u16string path;
    PathKind kind;
    std::u16string full;
    std::u16string root;
    std::u16string distribution;
};

TEST(PathsTest, ClassifiesDrivesAndWslSharesIntoCanonicalForm) {
    const ClassifyCase cases[] = {
        {u"C:/Docs//notes/./a.md", PathKind::LocalDrive, u"C:\\Docs\\notes\\a.md", u"C:\\", u""},
        {u"c:\\", PathKind::LocalDrive, u"c:\\", u"c:\\", u""},
        {u"C:\\docs\\", PathKind::LocalDrive, u"C:\\docs", u"C:\\", u""},
        {u"\\\\?\\C:\\x.md", PathKind::LocalDrive, u"C:\\x.md", u"C:\\", u""},
        {u"//?/c:/x.md", PathKind::LocalDrive, u"c:\\x.md", u"c:\\", u""},
        {u"\\\\?\\UNC\\wsl.localhost\\Ubuntu\\home\\a.md", PathKind::Wsl, u"\\\\wsl.localhost\\Ubuntu\\home\\a.md",
         u"\\\\wsl.localhost\\Ubuntu\\", u"Ubuntu"},
        {u"\\\\?\\unc\\WSL$\\Ubuntu\\a.md", PathKind::Wsl, u"\\\\wsl$\\Ubuntu\\a.md", u"\\\\wsl$\\Ubuntu\\", u"Ubuntu"},
        {u"\\\\WSL$\\Ubuntu\\x.md", PathKind::Wsl, u"\\\\wsl$\\Ubuntu\\x.md", u"\\\\wsl$\\Ubuntu\\", u"Ubuntu"},
        {u"\\\\wsl$\\Ubuntu", PathKind::Wsl, u"\\\\wsl$\\Ubuntu\\", u"\\\\wsl$\\Ubuntu\\", u"Ubuntu"},
        {u"\\\\wsl$\\Ubuntu\\con.txt", PathKind::Wsl, u"\\\\wsl$\\Ubuntu\\con.txt", u"\\\\wsl$\\Ubuntu\\", u"Ubuntu"},
        {u"\\\\wsl$\\Ubuntu-22.04\\ÄÖ\u00a0x\\\U0001F4DD", PathKind::Wsl,
         u"\\\\wsl$\\Ubuntu-22.04\\ÄÖ\u00a0x\\\U0001F4DD", u"\\\\wsl$\\Ubuntu-22.04\\", u"Ubuntu-22.04"},
        {u"D:\\a\\ console.md\\com0\\com10\\ con", PathKind::LocalDrive, u"D:\\a\\ console.md\\com0\\com10\\ con",
         u"D:\\", u""},
    };
    for (const auto& c : cases) {
        const PathInfo info = classifyPath(c.path);
        EXPECT_EQ(info.kind, c.kind) << narrow(c.path);
        EXPECT_EQ(info.full, c.full) << narrow(c.path);
        EXPECT_EQ(info.root, c.root) << narrow(c.path);
        // Root and relative part join without a separator between them, which is why the root
        // carries its own backslash.
        EXPECT_EQ(info.root + info.relative, info.full) << narrow(c.path);
        EXPECT_EQ(info.distribution, c.distribution) << narrow(c.path);
    }
    EXPECT_EQ(classifyPath(u"C:/Docs//notes/./a.md").relative, u"Docs\\notes\\a.md");
    EXPECT_EQ(classifyPath(u"c:\\").relative, u"");
}

TEST(PathsTest, RefusesEverythingElseWithEveryFieldEmpty) {
    // The groups are incomplete or foreign roots, network and device paths, and drive paths with a
    // bad component. The last entry needs its explicit length of 8: without it the string would
    // end at the embedded null and become the valid C:\a.
    const std::u16string refused[] = {
        u"", u"C", u"C:", u"C:foo.md", u"1:\\x", u"\u00C4:\\x", u"\\\\", u"\\x.md",
        u"\\\\?\\c:", u"\\\\?\\Volume{b75e2c83-0000-0000-0000-602f00000000}\\x", u"\\\\?\\UNC\\server\\share\\x",
        u"\\\\wsl$\\", u"\\\\wsl$", u"\\\\wsl$\\ Ubuntu\\x", u"\\\\wsl$\\Ubuntu.\\x", u"\\\\wsl$\\..\\x",
        u"\\\\server\\share\\a.md", u"\\\\.\\C:\\a.md", u"\\\\wsl\\Ubuntu\\a.md", u"\\\\localhost\\C$\\a.md",
        u"C:\\a\\..\\b.md", u"C:\\a.\\b.md", u"C:\\a \\b.md", u"C:\\a\\b?.md", u"C:\\a\tb.md", u"C:\\a\\b:s.md",
        u"C:\\a<b", u"C:\\a>b", u"C:\\a\"b", u"C:\\a|b", u"C:\\a*b", u"C:\\a\x1f",
        u"C:\\docs\\con.txt", u"C:\\docs\\LPT\u00b9", u"C:\\NUL.txt\\x", u"C:\\CON .md",
        std::u16string(u"C:\\a\0.md", 8),
    };
    for (const auto& path : refused) {
        const PathInfo info = classifyPath(path);
        EXPECT_EQ(info.kind, PathKind::Invalid) << narrow(path);
        // A caller that overlooks the kind finds no half-parsed text to use.
        EXPECT_TRUE(info.full.empty() && info.root.empty() && info.relative.empty() && info.distribution.empty())
            << narrow(path);
    }
}

TEST(PathsTest, ClassifiesUpToTheLengthLimit) {
    // A backslash goes in wherever the length divides by 200, so no component grows beyond 199
    // units and only the total length is put to the test.
    std::u16string path = u"C:\\";
    while (path.size() < MAX_PATH_UNITS) path += path.size() % 200 == 0 ? u'\\' : u'a';
    ASSERT_EQ(path.size(), MAX_PATH_UNITS);
    EXPECT_EQ(classifyPath(path).kind, PathKind::LocalDrive);
    // One unit more is refused, so the limit itself is still allowed.
    EXPECT_EQ(classifyPath(path + u'a').kind, PathKind::Invalid);
}

TEST(PathsTest, ReservedDeviceNames) {
    // The part before the first dot decides, in any letter case and without the spaces that end
    // it: "CON .md" counts as CON. Ports take the digits 1 to 9 and also the superscripts one to
    // three.
    for (const std::u16string_view name : {u"con", u"NUL.txt", u"Com1.md", u"lpt\u00b2.log", u"CON .md", u"aux",
                                           u"PRN.x.y", u"conin$", u"CONOUT$.txt", u"com\u00b3", u"LPT9"})
        EXPECT_TRUE(isReservedDeviceName(name)) << narrow(name);
    // Near misses: 0 and 10 are not port numbers, superscript four does not count, and a leading
    // space makes an ordinary name.
    for (const std::u16string_view name : {u"com0", u"com10", u"console", u" con", u"lpt", u"conin", u"nul_",
                                           u"com\u2074", u"c\u00f6m1", u""})
        EXPECT_FALSE(isReservedDeviceName(name)) << narrow(name);
}

TEST(PathsTest, ValidComponents) {
    EXPECT_TRUE(isValidComponent(u"a.md", true));
    EXPECT_TRUE(isValidComponent(u".hidden", true));
    EXPECT_TRUE(isValidComponent(u"\u007f\u00e4\U0001F4DD", true));
    EXPECT_TRUE(isValidComponent(u"con.txt", false));
    // The second argument switches the device name check on. The other rules hold either way, as
    // the loop below shows with the check off.
    EXPECT_FALSE(isValidComponent(u"con.txt", true));
    for (const std::u16string_view name : {u"", u".", u"..", u"a.", u"a ", u"a/b", u"a\\b", u"a\x01"})
        EXPECT_FALSE(isValidComponent(name, false)) << narrow(name);
}

TEST(PathsTest, ExtendedPathsFromTwoHundredFortyEightUnits) {
    // "C:\docs\" is 8 units long, so 239 more make 247, the longest path that stays as it is.
    const std::u16string short247 = u"C:\\docs\\" + std::u16string(239, u'a');
    const std::u16string long248 = short247 + u'a';
    ASSERT_EQ(short247.size(), 247u);
    EXPECT_EQ(toExtendedPath(short247), short247);
    EXPECT_EQ(toExtendedPath(long248), u"\\\\?\\" + long248);
    // The length is measured after cleaning: 249 units as written, but 247 once "./" is gone, so
    // no prefix is added.
    EXPECT_EQ(toExtendedPath(u"C:/docs/./" + std::u16string(239, u'a')), short247);

    const std::u16string wsl = u"\\\\WSL$\\Ubuntu\\" + std::u16string(240, u'b');
    EXPECT_EQ(toExtendedPath(wsl), u"\\\\?\\UNC\\wsl$\\Ubuntu\\" + std::u16string(240, u'b'));
    EXPECT_EQ(toExtendedPath(u"\\\\wsl$\\Ubuntu\\a.md"), u"\\\\wsl$\\Ubuntu\\a.md");
    EXPECT_EQ(toExtendedPath(u"C:\\a\\..\\b"), u"");
    // The extended form classifies back to the same canonical path.
    EXPECT_EQ(classifyPath(toExtendedPath(wsl)).full, classifyPath(wsl).full);
    EXPECT_EQ(classifyPath(toExtendedPath(long248)).full, long248);
}

TEST(PathsTest, ParentDirectoryAndFileName) {
    // A parent that is a root keeps its backslash, any other loses it. A root has no parent, and
    // neither has an invalid path; both give an empty string.
    const std::pair<std::u16string, std::u16string> parents[] = {
        {u"C:\\a\\b.md", u"C:\\a"},
        {u"C:\\b.md", u"C:\\"},
        {u"c:/a/b/", u"c:\\a"},
        {u"\\\\wsl$\\Ubuntu\\b.md", u"\\\\wsl$\\Ubuntu\\"},
        {u"\\\\?\\UNC\\wsl.localhost\\Ubuntu\\a\\b", u"\\\\wsl.localhost\\Ubuntu\\a"},
        {u"c:\\", u""},
        {u"\\\\wsl$\\Ubuntu", u""},
        {u"C:\\a\\..\\b", u""},
    };
    for (const auto& [path, parent] : parents) EXPECT_EQ(parentDirectory(path), parent) << narrow(path);

    EXPECT_EQ(fileName(u"C:\\docs\\a.md"), u"a.md");
    // fileName only cuts after the last slash or backslash, so a relative path works here although
    // classifyPath would refuse it. A path that ends in a separator has an empty name.
    EXPECT_EQ(fileName(u"docs/a b.md"), u"a b.md");
    EXPECT_EQ(fileName(u"a.md"), u"a.md");
    EXPECT_EQ(fileName(u"C:\\docs\\"), u"");
    EXPECT_EQ(fileName(u""), u"");
}

// Shared by the equality and the containment tables; the order of a and b matters only for the
// second.
struct PairCase {
    std::u16string a;
    std::u16string b;
    bool expected;
};

// C: folds letter case as FAT and NTFS drives do; D: is a case-sensitive file system.
constexpr char CASE_VOLUMES[] = R"({"drives": {"C": {"root": "/c", "caseInsensitive": true}, "D": "/d"},
    "wsl": {"Ubuntu": "/u", "Folding": {"root": "/f", "caseInsensitive": true}}})";

TEST(PathsTest, SamePathIgnoresAsciiCaseOnlyOnVolumesThatFoldIt) {
    // Must outlive the loop, since whether letters fold is looked up for the volume of each pair.
    const test::ScopedDriveMap map(CASE_VOLUMES);
    // Drive letters, WSL hosts and distribution names match in any case, and wsl$ equals
    // wsl.localhost. The rest of the path folds only on C: and Folding, and there only for ASCII,
    // so the two umlaut names differ even on C:. An unmapped drive counts as case-sensitive.
    const PairCase cases[] = {
        {u"C:\\A.md", u"c:\\a.md", true},
        {u"D:\\Notes\\a.md", u"D:\\notes\\a.md", false},
        {u"d:\\notes\\a.md", u"D:\\notes\\a.md", true},  // drive letters always fold
        {u"\\\\wsl$\\Folding\\A.md", u"\\\\wsl$\\folding\\a.md", true},
        {u"Q:\\A.md", u"Q:\\a.md", false},  // a volume that is not mapped
        {u"C:/docs//a.md", u"\\\\?\\c:\\DOCS\\A.MD", true},
        {u"C:\\\u00c4.md", u"C:\\\u00e4.md", false},
        {u"\\\\wsl$\\Ubuntu\\a.md", u"\\\\wsl.localhost\\UBUNTU\\a.md", true},
        {u"\\\\wsl$\\Ubuntu\\a.md", u"\\\\wsl$\\Ubuntu\\A.md", false},
        {u"\\\\wsl$\\Ubuntu\\a.md", u"\\\\wsl$\\Debian\\a.md", false},
        {u"C:\\", u"c:/", true},
        {u"\\\\wsl$\\Ubuntu", u"\\\\wsl.localhost\\ubuntu\\", true},
        {u"C:\\a.md", u"D:\\a.md", false},
        {u"C:\\a.md", u"C:\\a.md\\b", false},
        {u"C:\\a\\..\\a.md", u"C:\\a\\..\\a.md", false},
    };
    for (const auto& c : cases) EXPECT_EQ(samePath(c.a, c.b), c.expected) << narrow(c.a) << " / " << narrow(c.b);
}

TEST(PathsTest, IsInsideMeansStrictlyBelow) {
    const test::ScopedDriveMap map(CASE_VOLUMES);
    // Containment goes by whole components, so C:\Docs2\x is not inside C:\Docs although the text
    // begins alike. The folder itself does not count as inside, a trailing backslash on it changes
    // nothing, and an empty or invalid path on either side gives false. Letter case follows the
    // volume, as it does for equality.
    const PairCase cases[] = {
        {u"C:\\Docs\\img\\x.png", u"c:\\docs", true},
        {u"D:\\notes\\private.png", u"D:\\Notes", false},
        {u"D:\\Notes\\x.png", u"d:\\Notes", true},
        {u"C:\\Docs\\x.png", u"C:\\Docs\\", true},
        {u"C:\\Docs", u"C:\\Docs", false},
        {u"C:\\Docs2\\x", u"C:\\Docs", false},
        {u"C:\\Doc", u"C:\\Docs", false},
        {u"C:\\a\\b\\c", u"C:\\", true},
        {u"C:\\", u"C:\\", false},
        {u"D:\\x", u"C:\\", false},
        {u"\\\\wsl$\\Ubuntu\\home\\a.md", u"\\\\wsl.localhost\\ubuntu\\home", true},
        {u"\\\\wsl$\\Ubuntu\\Home\\a.md", u"\\\\wsl$\\Ubuntu\\home", false},
        {u"\\\\wsl$\\Ubuntu\\a.md", u"\\\\wsl$\\Ubuntu", true},
        {u"\\\\wsl$\\Ubuntu\\a.md", u"C:\\", false},
        {u"C:\\a\\..\\x", u"C:\\", false},
        {u"C:\\x", u"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isInside(c.a, c.b), c.expected) << narrow(c.a) << " in " << narrow(c.b);
}

TEST(PathsTest, SameRootComparesDistributionsNotHosts) {
    EXPECT_TRUE(sameRoot(classifyPath(u"\\\\wsl$\\Ubuntu\\a"), classifyPath(u"\\\\wsl.localhost\\ubuntu\\b")));
    EXPECT_TRUE(sameRoot(classifyPath(u"C:\\a"), classifyPath(u"c:\\b")));
    EXPECT_FALSE(sameRoot(classifyPath(u"C:\\a"), classifyPath(u"D:\\a")));
    // Two empty results have equal fields, yet they must not count as sharing a root, or two
    // refused paths would seem related.
    EXPECT_FALSE(sameRoot(PathInfo{}, PathInfo{}));
}

TEST(PathsTest, LowerCase) {
    EXPECT_EQ(toLowerCase(u"README.MD"), u"readme.md");
    // Unlike the path comparison, this folds letters outside ASCII too, so it cannot stand in for
    // samePath.
    EXPECT_EQ(toLowerCase(u"\u00c4.PNG"), u"\u00e4.png");
    EXPECT_EQ(toLowerCase(u""), u"");
}

}  // namespace
}  // namespace quorva
