/*
 * Checks reading, writing and path resolution on real files and links, addressed by Windows paths
 * that the test volumes map to temporary folders. Most cases turn on the final path, which is
 * where a path really ends once its links are followed. readWholeFile compares it with a required
 * directory, while resolveInside walks a relative path and gives up as soon as a link leaves the
 * folder. Refusals show up as false or an empty string, not as exceptions. Each test gets fresh
 * volumes from the fixture, so files made in one do not reach another.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "document/file_access.h"
#include "document/handle_closer.h"
#include "document/paths.h"
#include "platform/encoding/text_encoding.h"
#include "support/current_directory.h"
#include "support/temp_dir.h"
#include "support/volumes.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;

// C:\docs holds a.md; C:\docs\wsl is a link into Ubuntu's \home, C:\docs\legacy one into
// the Legacy distribution, which cannot report final paths.
class FileAccessTest : public ::testing::Test {
protected:
    FileAccessTest() {
        volumes.write("c/docs/a.md", "local");
        volumes.write("c/outside.md", "outside");
        volumes.write("wsl/home/b.md", "wsl");
        volumes.write("legacy/c.md", "legacy");
        fs::create_directory_symlink(volumes.root() / "wsl/home", volumes.root() / "c/docs/wsl");
        fs::create_directory_symlink(volumes.root() / "legacy", volumes.root() / "c/docs/legacy");
        // This link stays on drive C: but leaves docs, which separates "same volume" from "inside
        // the folder".
        fs::create_symlink(volumes.root() / "c/outside.md", volumes.root() / "c/docs/escape.md");
    }

    test::TestVolumes volumes;
};

TEST_F(FileAccessTest, FinalPathFollowsLinksIntoTheirTargetsKind) {
    // The result is canonical: an upper case drive letter, single backslashes and, for WSL, the
    // wsl.localhost host with the distribution's own spelling.
    EXPECT_EQ(finalPath(u"c:/docs//a.md"), u"C:\\docs\\a.md");
    EXPECT_EQ(finalPath(u"C:\\docs"), u"C:\\docs");
    EXPECT_EQ(finalPath(u"C:\\"), u"C:\\");
    EXPECT_EQ(finalPath(u"C:\\docs\\escape.md"), u"C:\\outside.md");
    // A drive folder that is a link into WSL has a WSL final path, as a junction has.
    EXPECT_EQ(finalPath(u"C:\\docs\\wsl"), u"\\\\wsl.localhost\\Ubuntu\\home");
    EXPECT_EQ(finalPath(u"\\\\wsl$\\ubuntu\\home\\b.md"), u"\\\\wsl.localhost\\Ubuntu\\home\\b.md");
    EXPECT_EQ(finalPath(u"\\\\wsl$\\Legacy\\c.md"), u"");
    EXPECT_EQ(finalPath(u"C:\\docs\\missing.md"), u"");
    // A path with ".." is refused as text, although the file it would lead to exists.
    EXPECT_EQ(finalPath(u"C:\\docs\\..\\docs\\a.md"), u"");
}

TEST_F(FileAccessTest, FinalPathOfALongPathGoesThroughTheExtendedForm) {
    const std::string folder(250, 'f');
    volumes.write("c/" + folder + "/a.md", "x");
    // 3 units for the drive, 250 for the folder and 5 for the file name make 258.
    const std::u16string path = u"C:\\" + std::u16string(folder.begin(), folder.end()) + u"\\a.md";
    // Below the threshold the extended form would not be used and the test would prove nothing.
    ASSERT_GE(path.size(), EXTENDED_PATH_THRESHOLD);
    EXPECT_EQ(finalPath(path), path);
}

// An empty requiredDirectory means no restriction. The final path is compared only for rows that
// expect a successful read.
struct ReadCase {
    const char* name;
    std::u16string path;
    std::u16string requiredDirectory;
    bool read;
    std::u16string finalPath;
};

TEST_F(FileAccessTest, ReadWholeFileKeepsLinksFromLeadingOutOfTheRequiredDirectory) {
    // The required folder is compared with the final path, not with the path as given:
    // docs\escape.md lies in docs by its text but ends at C:\outside.md, so it is refused. The
    // drive letter may differ in case, but on these volumes DOCS is not docs. Without a required
    // folder the same links may be followed anywhere, as long as the final path can be told or the
    // path itself is in WSL.
    const ReadCase cases[] = {
        {"plain", u"C:\\docs\\a.md", u"", true, u"C:\\docs\\a.md"},
        {"inside", u"C:\\docs\\a.md", u"c:\\docs", true, u"C:\\docs\\a.md"},
        {"a folder named with other letter case", u"C:\\docs\\a.md", u"C:\\DOCS", false, u""},
        {"not inside", u"C:\\outside.md", u"C:\\docs", false, u""},
        {"link out of the folder", u"C:\\docs\\escape.md", u"C:\\docs", false, u""},
        {"link out, unconstrained", u"C:\\docs\\escape.md", u"", true, u"C:\\outside.md"},
        {"link into wsl", u"C:\\docs\\wsl\\b.md", u"C:\\docs", false, u""},
        {"link into wsl, unconstrained", u"C:\\docs\\wsl\\b.md", u"", true, u"\\\\wsl.localhost\\Ubuntu\\home\\b.md"},
        {"wsl", u"\\\\wsl$\\Ubuntu\\home\\b.md", u"\\\\wsl.localhost\\ubuntu", true,
         u"\\\\wsl.localhost\\Ubuntu\\home\\b.md"},
        // Some WSL setups cannot tell final paths: fine without a required folder only.
        {"no final path", u"\\\\wsl$\\Legacy\\c.md", u"", true, u""},
        {"no final path, required", u"\\\\wsl$\\Legacy\\c.md", u"\\\\wsl$\\Legacy", false, u""},
        // ...and only for a path that is itself in WSL.
        {"drive link without final path", u"C:\\docs\\legacy\\c.md", u"", false, u""},
        {"folder", u"C:\\docs", u"", false, u""},
        {"missing", u"C:\\docs\\missing.md", u"", false, u""},
        {"invalid", u"C:\\docs\\..\\docs\\a.md", u"", false, u""},
    };
    for (const auto& c : cases) {
        std::string bytes;
        // A value no row expects, so the Legacy row, which succeeds with an empty final path,
        // proves that the string was really set.
        std::u16string final = u"unset";
        const bool read = readWholeFile(c.path, 1024, bytes, &final, c.requiredDirectory);
        EXPECT_EQ(read, c.read) << c.name;
        if (read) {
            EXPECT_EQ(final, c.finalPath) << c.name;
        }
    }
}

TEST_F(FileAccessTest, ResolveInsideFollowsLinksOnlyWhileTheyStayInTheFolder) {
    const fs::path docs = volumes.root() / "c/docs";
    volumes.write("c/docs/sub/b.md", "b");
    fs::create_symlink("sub/b.md", docs / "relative.md");
    fs::create_symlink(docs / "sub/b.md", docs / "absolute.md");
    fs::create_directory_symlink("sub", docs / "folder");
    fs::create_symlink("../../docs/a.md", docs / "sub/up.md");
    fs::create_symlink("../outside.md", docs / "out.md");
    // A link to itself; resolving it must end with a refusal instead of running on.
    fs::create_symlink("loop.md", docs / "loop.md");
    // Goes through a.md as if it were a folder, which must fail rather than resolve to the file.
    fs::create_symlink("a.md/x", docs / "through-file.md");
    struct Case {
        std::u16string relative;
        std::u16string resolved;  // empty: refused
    };
    const Case cases[] = {
        {u"a.md", u"C:\\docs\\a.md"},
        {u".\\sub\\\\b.md", u"C:\\docs\\sub\\b.md"},
        {u"relative.md", u"C:\\docs\\sub\\b.md"},
        {u"absolute.md", u"C:\\docs\\sub\\b.md"},
        {u"folder\\b.md", u"C:\\docs\\sub\\b.md"},
        {u"sub\\up.md", u""},  // its "../.." steps out of the folder, even to come back
        {u"out.md", u""},
        {u"escape.md", u""},  // an absolute link outside
        {u"wsl\\b.md", u""},  // a folder link into another volume
        {u"loop.md", u""},
        {u"through-file.md", u""},
        {u"missing.md", u""},
        {u"sub", u"C:\\docs\\sub"},
        {u".", u""},  // the folder itself is not inside it
        {u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolveInside(u"C:\\docs", c.relative), c.resolved) << toUtf8(c.relative);
    }
    // An empty base folder refuses everything instead of falling back to the current directory.
    EXPECT_EQ(resolveInside(u"", u"a.md"), u"");
    // The same link is refused from the deeper folder as well, where its first step up already
    // leaves.
    EXPECT_EQ(resolveInside(u"C:\\docs\\sub", u"up.md"), u"");
}

TEST_F(FileAccessTest, ReadWholeFileWithoutFinalPathReadsAnything) {
    std::string bytes;
    // Asking for the final path refuses this very file, because a drive link without one cannot be
    // judged. Passing no pointer and no required folder skips that check.
    EXPECT_TRUE(readWholeFile(u"C:\\docs\\legacy\\c.md", 1024, bytes));
    EXPECT_EQ(bytes, "legacy");
    EXPECT_TRUE(readWholeFile(u"C:\\docs\\wsl\\b.md", 1024, bytes));
    EXPECT_EQ(bytes, "wsl");
}

TEST_F(FileAccessTest, ReadWholeFileAcceptsExactlyTheCap) {
    volumes.write("c/cap.md", std::string(4096, 'x'));
    volumes.write("c/empty.md", "");
    // Old content must be replaced, not appended to.
    std::string bytes = "stale";
    EXPECT_TRUE(readWholeFile(u"C:\\cap.md", 4096, bytes));
    EXPECT_EQ(bytes, std::string(4096, 'x'));
    // One byte under the file's size fails the whole read; the content is not cut to fit.
    EXPECT_FALSE(readWholeFile(u"C:\\cap.md", 4095, bytes));
    // A cap of 0 is a real limit, not "unlimited": the empty file passes and the five bytes of
    // a.md below do not.
    EXPECT_TRUE(readWholeFile(u"C:\\empty.md", 0, bytes));
    EXPECT_EQ(bytes, "");
    EXPECT_FALSE(readWholeFile(u"C:\\docs\\a.md", 0, bytes));
}

TEST_F(FileAccessTest, WriteWholeFileReplacesContentAndRefusesWhatItCannotOpen) {
    EXPECT_TRUE(writeWholeFile(u"C:\\docs\\out.html", "<p>one</p>"));
    // Shorter than the first content, so leftovers such as "p>one</p>" would show if the file were
    // not truncated.
    EXPECT_TRUE(writeWholeFile(u"C:\\docs\\out.html", "2"));
    EXPECT_EQ(test::readFile(volumes.root() / "c/docs/out.html"), "2");
    EXPECT_TRUE(writeWholeFile(u"C:\\docs\\out.html", ""));
    EXPECT_EQ(test::readFile(volumes.root() / "c/docs/out.html"), "");
    EXPECT_FALSE(writeWholeFile(u"C:\\docs", "x"));
    // A missing parent folder is not created.
    EXPECT_FALSE(writeWholeFile(u"C:\\missing\\out.html", "x"));
    EXPECT_FALSE(writeWholeFile(u"Q:\\out.html", "x"));
}

TEST_F(FileAccessTest, WriteWholeFileFailsWhileAnotherWriterHoldsTheFile) {
    // CreateAlways empties a.md at once, so its former "local" is gone and the file holds just
    // what is written through this handle.
    const HandleCloser holder(platform::createFile(u"C:\\docs\\a.md", platform::FileAccess::Write,
                                                   platform::FileShare::Exclusive,
                                                   platform::FileDisposition::CreateAlways));
    ASSERT_NE(holder.get(), platform::INVALID_FILE_HANDLE);
    std::uint32_t done = 0;
    ASSERT_TRUE(platform::writeFile(holder.get(), "held", 4, done));
    // The refused write must not truncate the file either, which the "held" read back below
    // confirms.
    EXPECT_FALSE(writeWholeFile(u"C:\\docs\\a.md", "intruder"));
    EXPECT_EQ(test::readFile(volumes.root() / "c/docs/a.md"), "held");
}

TEST_F(FileAccessTest, FullPathCompletesRelativePathsAgainstTheCurrentDirectory) {
    {
        // The inner block ends this object's life before the next one changes the directory again.
        const test::CurrentDirectory inside(volumes.root() / "c/docs");
        EXPECT_EQ(fullPath(u"notes\\a.md"), u"C:\\docs\\notes\\a.md");
        EXPECT_EQ(fullPath(u"./notes//a.md"), u"C:\\docs\\notes\\a.md");
        EXPECT_EQ(fullPath(u"\\\\?\\c:\\x\\y.md"), u"c:\\x\\y.md");
        // Only a plain relative path is completed. A leading slash or "C:notes" depends on a
        // current drive or on a drive's own directory, and the others hold a parent step, a device
        // name, a stream or a wildcard.
        for (const std::u16string path : {u"", u"\\notes\\a.md", u"/notes/a.md", u"C:notes", u"..\\a.md",
                                          u"con.md", u"a.md:s", u"a?.md"})
            EXPECT_EQ(fullPath(path), u"");
    }
    const test::CurrentDirectory inside(volumes.root() / "wsl");
    EXPECT_EQ(fullPath(u"home\\b.md"), u"\\\\wsl.localhost\\Ubuntu\\home\\b.md");
}

TEST_F(FileAccessTest, FullPathIsEmptyWhenTheCurrentDirectoryCannotBeExpressed) {
    // Maps drives only and no distribution, so the wsl folder has no Windows name. The Z root does
    // not exist, which must not disturb the lookup.
    const test::ScopedDriveMap onlyC(
        R"({"drives": {"Z": "/nonexistent-root", "C": ")" + (volumes.root() / "c").string() + R"("}})");
    const test::CurrentDirectory inside(volumes.root() / "wsl");
    EXPECT_EQ(fullPath(u"a.md"), u"");
}

}  // namespace
}  // namespace quorva
