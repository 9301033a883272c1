/*
 * Tests the map between Windows paths and the POSIX folders that stand in for drives and WSL
 * distributions. A map is built from JSON, and its volumes then serve both directions: toPosix
 * picks a volume by drive letter or distribution name, toWindows by the longest root that contains
 * the path. Unless the JSON names Z: itself, that drive stands for the POSIX root, so absolute
 * paths outside the other volumes still have a Windows name. Paths that cannot be translated give
 * nullopt.
 */
#include "platform/posix/drive_map.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorva::platform::posix {
namespace {

// Built once and shared, since the tests only read it. The entries are uneven on purpose: a
// lower-case letter, a root with doubled and trailing slashes, a distribution nested inside the
// root of C:, and one written as an object. Z: is not listed and so takes its default.
const DriveMap& sampleMap() {
    static const DriveMap map = DriveMap::fromJson(R"({
        "drives": {"C": "/srv/c", "d": "/mnt//d/"},
        "wsl": {"Ubuntu": "/var/wsl/ubuntu", "Inner": "/srv/c/inner",
                "Legacy": {"root": "/var/wsl/legacy", "finalPaths": false}}})");
    return map;
}

struct ToPosixCase {
    std::u16string windows;
    std::optional<std::string> posix;
};

// A path with no volume only has its separators changed, so "..\a.md" keeps its dots. Under a
// volume they are resolved: in the docs example the first ".." removes docs and the other two have
// nothing left to remove. The 40000-letter name is refused for its length alone.
TEST(DriveMapTest, TranslatesWindowsFormsToPosix) {
    const ToPosixCase cases[] = {
        {u"C:\\docs\\a.md", "/srv/c/docs/a.md"},
        {u"c:/docs//a.md", "/srv/c/docs/a.md"},
        {u"D:\\x", "/mnt/d/x"},
        {u"C:\\", "/srv/c"},
        {u"Z:\\etc\\hosts", "/etc/hosts"},
        {u"z:\\", "/"},
        {u"\\\\?\\C:\\docs\\a.md", "/srv/c/docs/a.md"},
        {u"\\\\wsl$\\Ubuntu\\home\\a.md", "/var/wsl/ubuntu/home/a.md"},
        {u"\\\\WSL.LOCALHOST\\ubuntu\\home", "/var/wsl/ubuntu/home"},
        {u"\\\\?\\unc\\wsl.localhost\\Ubuntu\\home", "/var/wsl/ubuntu/home"},
        {u"//wsl$/Legacy/x", "/var/wsl/legacy/x"},
        {u"\\\\wsl$\\Ubuntu", "/var/wsl/ubuntu"},
        {u"C:\\a\\.\\b", "/srv/c/a/b"},
        // ".." is resolved by text and stops at the volume's root: no way out of C:.
        {u"C:\\docs\\..\\..\\..\\etc\\passwd", "/srv/c/etc/passwd"},
        {u"\\\\wsl$\\Ubuntu\\..\\..\\x", "/var/wsl/ubuntu/x"},
        {u"C:\\\U0001F4DD.md", "/srv/c/\xF0\x9F\x93\x9D.md"},
        {u"notes\\a.md", "notes/a.md"},
        {u"..\\a.md", "../a.md"},
        // Refused: unmapped, drive-relative, rooted, other shares and namespaces.
        {u"E:\\x", std::nullopt},
        {u"C:", std::nullopt},
        {u"C:x.md", std::nullopt},
        {u"\\x.md", std::nullopt},
        {u"\\\\server\\share\\x", std::nullopt},
        {u"\\\\wsl$\\Debian\\x", std::nullopt},
        {u"\\\\wsl$\\", std::nullopt},
        {u"\\\\wsl$", std::nullopt},
        {u"\\\\.\\C:\\x", std::nullopt},
        {u"\\\\?\\C:", std::nullopt},
        {u"\\\\?\\Volume{0}\\x", std::nullopt},
        // Names Windows cannot carry.
        {u"a:b", std::nullopt},
        {u"C:\\a:b", std::nullopt},
        {u"C:\\a*b", std::nullopt},
        {u"C:\\a\tb", std::nullopt},
        {std::u16string(u"C:\\a\0b", 6), std::nullopt},
        {u"C:\\\xD800", std::nullopt},
        {u"C:\\\xDC00x", std::nullopt},
        {u"", std::nullopt},
        {u"C:\\" + std::u16string(40000, u'a'), std::nullopt},
    };
    for (const auto& c : cases) {
        // The label narrows each UTF-16 unit to one char, which is good enough to recognise the
        // row in a failure message.
        EXPECT_EQ(sampleMap().toPosix(c.windows), c.posix) << std::string(c.windows.begin(), c.windows.end());
    }
}

struct ToWindowsCase {
    std::string posix;
    std::optional<std::u16string> windows;
};

// Volumes may nest, so /srv/c/inner/x belongs to Inner and not to C:. Distributions are written
// with wsl.localhost even though wsl$ is also accepted on input. Unlike toPosix, this direction
// refuses ".." outright, as well as names with a backslash or colon and bytes that are not valid
// UTF-8.
TEST(DriveMapTest, TranslatesPosixBackThroughTheMostSpecificVolume) {
    const ToWindowsCase cases[] = {
        {"/srv/c/docs/a.md", u"C:\\docs\\a.md"},
        {"/srv/c", u"C:\\"},
        {"/srv/c/inner/x", u"\\\\wsl.localhost\\Inner\\x"},
        {"/srv/c/innerx", u"C:\\innerx"},
        {"/srv/cx/a", u"Z:\\srv\\cx\\a"},
        {"/var/wsl/ubuntu", u"\\\\wsl.localhost\\Ubuntu\\"},
        {"/var/wsl/legacy/a", u"\\\\wsl.localhost\\Legacy\\a"},
        {"/", u"Z:\\"},
        {"//srv/./c//x/", u"C:\\x"},
        {"/srv/c/\xF0\x9F\x93\x9D.md", u"C:\\\U0001F4DD.md"},
        {"relative/x", std::nullopt},
        {"", std::nullopt},
        {"/srv/c/../x", std::nullopt},
        {"/srv/c/a\\b", std::nullopt},
        {"/srv/c/a:b", std::nullopt},
        {"/srv/c/\xFF", std::nullopt},
        {"/srv/c/\xED\xA0\x80", std::nullopt},  // an encoded surrogate
        {std::string("/srv/c/a\0b", 10), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(sampleMap().toWindows(c.posix), c.windows) << c.posix;
}

// A root matches only up to a slash or the end of the path, so /srv/c does not claim /srv/cx, and
// that path falls to Z:. With Z: at the root any absolute path finds a volume; a relative one
// gives null.
TEST(DriveMapTest, VolumeOfPicksTheLongestRootAtAComponentBoundary) {
    EXPECT_EQ(sampleMap().volumeOf("/srv/c/inner/x")->distribution, u"Inner");
    EXPECT_EQ(sampleMap().volumeOf("/srv/c/inner")->distribution, u"Inner");
    EXPECT_EQ(sampleMap().volumeOf("/srv/c/innerx")->driveLetter, u'C');
    EXPECT_EQ(sampleMap().volumeOf("/srv/cx")->driveLetter, u'Z');
    EXPECT_FALSE(sampleMap().volumeOf("/var/wsl/legacy/a")->finalPaths);
    EXPECT_EQ(sampleMap().volumeOf("srv/c"), nullptr);
}

// A bad entry is dropped on its own without spoiling the map. An optional flag that is not a
// boolean drops its whole entry instead of falling back to a default.
TEST(DriveMapTest, SkipsEntriesThatDoNotParse) {
    const DriveMap map = DriveMap::fromJson(R"({
        "drives": {"CC": "/x", "1": "/x", "C": "relative", "D": "/a/../b", "E": 5},
        "wsl": {"bad\\name": "/x", "": "/x", "Trail.": "/x", " Lead": "/x", "a:b": "/x",
                "Flag": {"root": "/x", "finalPaths": "no"}, "NoRoot": {}, "Number": 3,
                "Folds": {"root": "/x", "caseInsensitive": "yes"}}})");
    ASSERT_EQ(map.volumes().size(), 1u);
    EXPECT_EQ(map.volumes()[0].driveLetter, u'Z');
    // The POSIX root is held as an empty string, so that appending "/x" gives "/x" and not "//x".
    EXPECT_EQ(map.volumes()[0].root, "");
}

TEST(DriveMapTest, AVolumeFoldsCaseOnlyWhenItSaysSo) {
    const DriveMap map = DriveMap::fromJson(R"({
        "drives": {"C": "/c", "F": {"root": "/f", "caseInsensitive": true}},
        "wsl": {"Ubuntu": {"root": "/u", "caseInsensitive": true}, "Arch": "/a"}})");
    struct Case {
        std::u16string path;
        int folds;  // -1: no volume of that name
    };
    const Case cases[] = {
        {u"Z:\\x", 0},
        {u"C:\\x", 0},
        {u"f:/x", 1},
        {u"\\\\?\\F:\\x", 1},
        {u"\\\\wsl$\\ubuntu\\x", 1},
        {u"\\\\?\\UNC\\wsl.localhost\\Ubuntu\\", 1},
        {u"\\\\wsl$\\Arch\\x", 0},
        {u"Q:\\x", -1},
        {u"x\\y", -1},
    };
    for (const Case& c : cases) {
        const Volume* volume = map.volumeNamed(c.path);
        // Folds the pointer and the flag into one number, so an unknown volume cannot pass for one
        // that is merely case-sensitive.
        EXPECT_EQ(volume ? int(volume->caseInsensitive) : -1, c.folds) << std::string(c.path.begin(), c.path.end());
    }
    // A drive written as an object translates paths just like one written as a string.
    EXPECT_EQ(map.toPosix(u"F:\\x"), "/f/x");
}

// The last text is valid JSON, but its drives are a list and not an object; that too leaves only
// the default Z:.
TEST(DriveMapTest, UnparsableTextGivesTheDefaultMap) {
    for (const char* text : {"", "{", "[1]", "\"x\"", "{\"drives\": [\"/x\"]}"}) {
        const DriveMap map = DriveMap::fromJson(text);
        ASSERT_EQ(map.volumes().size(), 1u) << text;
        EXPECT_EQ(map.toPosix(u"Z:\\x"), "/x");
    }
}

// Naming Z: in the JSON replaces the default root, so /etc lies under no volume and has no Windows
// name.
TEST(DriveMapTest, MapsZAndMatchesNamesIgnoringAsciiCase) {
    const DriveMap map = DriveMap::fromJson(
        R"({"drives": {"z": "/srv/z"}, "wsl": {"Ubuntu": "/a", "UBUNTU": "/b", "Ärger": "/c"}})");
    EXPECT_EQ(map.toPosix(u"Z:\\x"), "/srv/z/x");
    EXPECT_EQ(map.toWindows("/etc"), std::nullopt);
    // Only one of two names differing in ASCII case survives; both spellings reach it.
    EXPECT_EQ(map.toPosix(u"\\\\wsl$\\ubuntu\\x"), map.toPosix(u"\\\\wsl$\\UBUNTU\\x"));
    // Z:, the one surviving Ubuntu and Ärger.
    EXPECT_EQ(map.volumes().size(), 3u);
    // Non-ASCII letters are compared exactly.
    EXPECT_EQ(map.toPosix(u"\\\\wsl$\\Ärger\\x"), "/c/x");
    EXPECT_EQ(map.toPosix(u"\\\\wsl$\\äRGER\\x"), std::nullopt);
}

}  // namespace
}  // namespace quorva::platform::posix
