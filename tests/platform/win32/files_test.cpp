/*
 * Runs the file functions against the real file system, below a temporary folder made afresh for
 * each test. Handles come from `open` and are held in `OpenFile`, whose scope decides when sharing
 * locks end, so the braces inside the tests matter. Text goes in and out through `writeAll` and
 * `readAll`, or through the folder's own helpers. The later tests cover paths: final and full
 * names, shares, case rules and resolving below a folder.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <windows.h>

#include "support/win32/temp_folder.h"

namespace quorva::platform {
namespace {

namespace fs = std::filesystem;
using test::narrow;

// Closes what a test opened, whatever the assertions do.
struct OpenFile {
    FileHandle handle;
    explicit OpenFile(FileHandle h) : handle(h) {}
    // Runs after refused opens too and then passes INVALID_FILE_HANDLE. Each handle needs a single
    // owner, as a second one would close it again.
    ~OpenFile() { closeFile(handle); }
    bool valid() const { return handle != INVALID_FILE_HANDLE; }
};

// The defaults lock nobody out and create nothing, so a call names only what its test is about.
FileHandle open(const std::u16string& path, FileAccess access, FileShare share = FileShare::ReadWriteDelete,
                FileDisposition disposition = FileDisposition::OpenExisting) {
    return createFile(path, access, share, disposition);
}

bool writeAll(FileHandle handle, std::string_view bytes) {
    std::uint32_t done = 0;
    return writeFile(handle, bytes.data(), static_cast<std::uint32_t>(bytes.size()), done) && done == bytes.size();
}

std::string readAll(FileHandle handle) {
    std::uint64_t size = 0;
    if (!fileSize(handle, size)) return "<no size>";
    std::string bytes(size, '\0');
    std::uint32_t done = 0;
    if (!readFile(handle, bytes.data(), static_cast<std::uint32_t>(size), done) || done != size) return "<short>";
    return bytes;
}

class Win32FilesTest : public ::testing::Test {
protected:
    test::TempFolder dir;
};

TEST_F(Win32FilesTest, OnlyReadAttributesOpensFolders) {
    dir.write(u"docs\\a.md", "text");
    const std::u16string docs = dir / u"docs";
    const std::u16string file = dir / u"docs\\a.md";
    struct Case {
        std::u16string path;
        FileAccess access;
        FileShare share;
        FileDisposition disposition;
        bool opens;
    };
    constexpr auto ALL = FileShare::ReadWriteDelete;
    constexpr auto OPEN = FileDisposition::OpenExisting;
    const Case cases[] = {
        {docs, FileAccess::ReadAttributes, ALL, OPEN, true},
        {file, FileAccess::ReadAttributes, ALL, OPEN, true},
        {file, FileAccess::FileAttributes, ALL, OPEN, true},
        {file, FileAccess::Read, ALL, OPEN, true},
        {docs, FileAccess::FileAttributes, ALL, OPEN, false},
        {docs, FileAccess::Read, ALL, OPEN, false},
        {docs, FileAccess::Write, FileShare::Exclusive, FileDisposition::CreateAlways, false},
        {dir / u"docs\\missing.md", FileAccess::ReadAttributes, ALL, OPEN, false},
        // Attribute opens neither create nor lock anyone out.
        {dir / u"docs\\new.md", FileAccess::ReadAttributes, ALL, FileDisposition::CreateAlways, false},
        {file, FileAccess::ReadAttributes, FileShare::Exclusive, OPEN, false},
        // The wide API would stop at the NUL and open the file before it.
        {file + std::u16string(1, u'\0') + u"x", FileAccess::Read, ALL, OPEN, false},
    };
    for (const Case& c : cases) {
        // The temporary lives until the end of this statement, so each handle is closed before the
        // next case and cannot cause a sharing refusal there.
        EXPECT_EQ(OpenFile(open(c.path, c.access, c.share, c.disposition)).valid(), c.opens) << narrow(c.path);
    }
    EXPECT_FALSE(fs::exists(fs::path(dir / u"docs\\new.md")));
}

TEST_F(Win32FilesTest, ReadsWritesAndReplacesThroughHandles) {
    dir.write(u"a.txt", "0123456789");
    {
        const OpenFile file(open(dir / u"a.txt", FileAccess::Read));
        ASSERT_TRUE(file.valid());
        EXPECT_EQ(readAll(file.handle), "0123456789");
    }
    {
        // The reader above is closed by its block; still open, it would make this exclusive open
        // fail. CreateAlways empties the file first: without that, writing `new` over the ten
        // digits would leave `new3456789`.
        const OpenFile file(open(dir / u"a.txt", FileAccess::Write, FileShare::Exclusive, FileDisposition::CreateAlways));
        ASSERT_TRUE(file.valid());
        EXPECT_TRUE(writeAll(file.handle, "new"));
    }
    EXPECT_EQ(dir.read(u"a.txt"), "new");

    dir.write(u"b.tmp", "replacement");
    // The target exists and is overwritten, and the source name is gone afterwards. A second move
    // therefore fails, and the delete below shows that it left the target in place.
    EXPECT_TRUE(moveFileReplace(dir / u"b.tmp", dir / u"a.txt"));
    EXPECT_EQ(dir.read(u"a.txt"), "replacement");
    EXPECT_FALSE(fs::exists(fs::path(dir / u"b.tmp")));
    EXPECT_FALSE(moveFileReplace(dir / u"b.tmp", dir / u"a.txt"));

    EXPECT_TRUE(deleteFile(dir / u"a.txt"));
    EXPECT_FALSE(deleteFile(dir / u"a.txt"));
    EXPECT_EQ(fileAttributes(dir / u"a.txt"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(Win32FilesTest, AnExclusiveWriterLocksOthersOutWithoutLosingTheFile) {
    dir.write(u"settings.json", "{}");
    {
        const OpenFile writer(open(dir / u"settings.json", FileAccess::Write, FileShare::Exclusive));
        ASSERT_TRUE(writer.valid());
        // The sharing check has to come before the truncation. The `{}` read back after the block
        // shows that the refused open did not empty the file.
        EXPECT_FALSE(OpenFile(open(dir / u"settings.json", FileAccess::Write, FileShare::Exclusive,
                                   FileDisposition::CreateAlways))
                         .valid());
        // Share mode 0 keeps readers out as well; attribute opens still pass.
        EXPECT_FALSE(OpenFile(open(dir / u"settings.json", FileAccess::Read)).valid());
        EXPECT_TRUE(OpenFile(open(dir / u"settings.json", FileAccess::ReadAttributes)).valid());
    }
    EXPECT_EQ(dir.read(u"settings.json"), "{}");
}

TEST_F(Win32FilesTest, FinalPathsNameTheObjectWhateverTheSpelling) {
    dir.write(u"Docs\\a.md", "x");
    // The answer has the `\\?\` prefix and the spelling stored on disk, whatever case, slashes or
    // dots the path was opened with.
    const std::u16string expected = u"\\\\?\\" + (dir / u"Docs\\a.md");
    std::u16string upper = dir / u"DOCS\\A.MD";
    // Only the drive letter changes here, which assumes the temporary folder lies on C:.
    upper[0] = u'c';
    for (const std::u16string& path : {dir / u"Docs\\a.md", u"\\\\?\\" + (dir / u"Docs\\a.md"), upper,
                                       dir / u"Docs\\.\\a.md", dir / u"Docs/a.md"}) {
        const OpenFile file(open(path, FileAccess::ReadAttributes));
        ASSERT_TRUE(file.valid()) << narrow(path);
        EXPECT_EQ(finalPathNameByHandle(file.handle), expected) << narrow(path);
    }
    const OpenFile folder(open(dir / u"Docs", FileAccess::ReadAttributes));
    EXPECT_EQ(finalPathNameByHandle(folder.handle), u"\\\\?\\" + (dir / u"Docs"));
    EXPECT_EQ(finalPathNameByHandle(INVALID_FILE_HANDLE), u"");
}

// Under Wine the test script makes \\wsl.localhost\KestruneTest the C: drive's folder, as a
// WSL share stands for a distribution's root on Windows. The final path is whatever the
// system answers for the object, the same for every spelling.
TEST_F(Win32FilesTest, ShareFormsOpenTheSameObject) {
    dir.write(u"home\\a.md", "x");
    ASSERT_TRUE(dir.path().starts_with(u"C:\\"));
    // Cuts off `C:` and keeps the backslash: `C:\tmp\x` becomes `\tmp\x`, which fits behind the
    // share name because the share stands for the root of that drive.
    const std::u16string below = dir.path().substr(2) + u"\\home\\a.md";
    const OpenFile direct(open(dir / u"home\\a.md", FileAccess::ReadAttributes));
    ASSERT_TRUE(direct.valid());
    const std::u16string expected = finalPathNameByHandle(direct.handle);
    for (const std::u16string& path : {u"\\\\wsl.localhost\\KestruneTest" + below,
                                       u"\\\\?\\UNC\\wsl.localhost\\KestruneTest" + below}) {
        const OpenFile file(open(path, FileAccess::ReadAttributes));
        if (!file.valid()) GTEST_SKIP() << "no share for " << narrow(path);
        EXPECT_EQ(finalPathNameByHandle(file.handle), expected) << narrow(path);
    }
}

TEST_F(Win32FilesTest, FullPathNamesResolveAgainstTheCurrentFolder) {
    fs::create_directories(fs::path(dir / u"work\\sub"));
    // The current folder belongs to the whole process. It is put back at the end, as later tests
    // would otherwise inherit it and Windows does not delete a folder in use as the current one.
    const fs::path before = fs::current_path();
    fs::current_path(fs::path(dir / u"work"));
    // `notes` was never created: the name is worked out without the folder having to exist.
    EXPECT_EQ(fullPathName(u"notes\\a.md"), dir / u"work\\notes\\a.md");
    EXPECT_EQ(fullPathName(u"sub/../b.md"), dir / u"work\\b.md");
    EXPECT_EQ(fullPathName(u".\\c.md"), dir / u"work\\c.md");
    fs::current_path(before);
}

TEST_F(Win32FilesTest, CreatesOneFolderLevelAtATime) {
    EXPECT_TRUE(createDirectory(dir / u"data"));
    // An existing folder gives false, just like a missing parent, so the result alone does not
    // tell the two apart.
    EXPECT_FALSE(createDirectory(dir / u"data"));
    EXPECT_FALSE(createDirectory(dir / u"missing\\data"));
    EXPECT_NE(fileAttributes(dir / u"data") & FILE_ATTRIBUTE_DIRECTORY, 0u);
    dir.write(u"file", "");
    EXPECT_EQ(fileAttributes(dir / u"file") & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

TEST_F(Win32FilesTest, LocalDrivesFoldCaseAndSharesDoNot) {
    EXPECT_TRUE(volumeIgnoresCase(u"C:\\"));
    EXPECT_TRUE(volumeIgnoresCase(dir.path()));
    EXPECT_FALSE(volumeIgnoresCase(u"\\\\wsl.localhost\\Ubuntu\\"));
    EXPECT_FALSE(volumeIgnoresCase(u"\\\\wsl$\\Ubuntu\\home"));
    // No volume at all gets the case-sensitive answer.
    EXPECT_FALSE(volumeIgnoresCase(u""));
}

TEST_F(Win32FilesTest, ResolvesNamesBelowTheFolderOnly) {
    dir.write(u"docs\\img\\a.png", "png");
    dir.write(u"docs\\b.md", "md");
    const std::u16string docs = dir / u"docs";
    // An empty result means refused: the name is missing, leaves the folder at some point, or is
    // the folder itself.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"img\\a.png", docs + u"\\img\\a.png"},
        {u"img/./a.png", docs + u"\\img\\a.png"},
        {u"img\\..\\b.md", docs + u"\\b.md"},
        {u"img", docs + u"\\img"},
        {u"img\\missing.png", u""},
        {u"b.md\\a.png", u""},   // a file is no folder
        {u"..\\docs\\b.md", u""},  // never above the folder, even back into it
        {u".", u""},
    };
    for (const auto& [relative, resolved] : cases) {
        EXPECT_EQ(resolveBelow(docs, relative), resolved) << narrow(relative);
    }
    // The base may carry the `\\?\` prefix and a closing backslash; the result has neither the
    // prefix nor a doubled separator.
    EXPECT_EQ(resolveBelow(u"\\\\?\\" + docs + u"\\", u"b.md"), docs + u"\\b.md");
}

}  // namespace
}  // namespace quorva::platform
