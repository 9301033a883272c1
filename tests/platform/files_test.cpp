/*
 * Checks the Windows-style file calls against real files in a temporary volume tree. Tests set
 * files up through the host file system, act on them through Windows paths, and often read the
 * result back through the host, so both views must agree. Handles are held by a small owner that
 * closes them at the end of its scope, and several tests depend on that moment, since an exclusive
 * writer blocks the next one until it is closed.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/current_directory.h"
#include "support/temp_dir.h"
#include "support/volumes.h"

namespace quorva::platform {
namespace {

namespace fs = std::filesystem;

// Closes what a test opened, whatever the assertions do.
struct OpenFile {
    // Owns the handle, so an OpenFile must not be copied: both copies would close the same handle.
    FileHandle handle;
    explicit OpenFile(FileHandle h) : handle(h) {}
    // Also runs after a failed open, and then passes INVALID_FILE_HANDLE to closeFile.
    ~OpenFile() { closeFile(handle); }
    bool valid() const { return handle != INVALID_FILE_HANDLE; }
};

FileHandle openForAttributes(const std::u16string& path) {
    return createFile(path, FileAccess::ReadAttributes, FileShare::ReadWriteDelete, FileDisposition::OpenExisting);
}

FileHandle openForReading(const std::u16string& path) {
    return createFile(path, FileAccess::Read, FileShare::ReadWriteDelete, FileDisposition::OpenExisting);
}

// CreateAlways creates a missing file and empties an existing one, so opening alone already
// discards the old content.
FileHandle createExclusive(const std::u16string& path) {
    return createFile(path, FileAccess::Write, FileShare::Exclusive, FileDisposition::CreateAlways);
}

// Expects one call to take all the bytes; a short write counts as failure. The length is narrowed
// to 32 bits, so this is for small texts.
bool writeAll(FileHandle handle, std::string_view bytes) {
    std::uint32_t done = 0;
    return writeFile(handle, bytes.data(), static_cast<std::uint32_t>(bytes.size()), done) && done == bytes.size();
}

class FilesTest : public ::testing::Test {
protected:
    test::TestVolumes volumes;
};

FileHandle openFileAttributes(const std::u16string& path) {
    return createFile(path, FileAccess::FileAttributes, FileShare::ReadWriteDelete, FileDisposition::OpenExisting);
}

TEST_F(FilesTest, ReadAttributesOpensFoldersButReadOpensOnlyRegularFiles) {
    volumes.write("c/docs/a.md", "text");
    // The pipe is made through the shell and so needs the host path. The quotes keep a path with
    // spaces in one piece.
    const std::string fifo = (volumes.root() / "c/docs/pipe").string();
    ASSERT_EQ(std::system(("mkfifo '" + fifo + "'").c_str()), 0);

    // Each temporary closes its handle before the next statement, so these opens do not compete
    // with one another.
    EXPECT_TRUE(OpenFile(openForAttributes(u"C:\\docs")).valid());
    EXPECT_TRUE(OpenFile(openForAttributes(u"C:\\docs\\a.md")).valid());
    EXPECT_TRUE(OpenFile(openForAttributes(u"C:\\docs\\pipe")).valid());
    EXPECT_FALSE(OpenFile(openForAttributes(u"C:\\docs\\missing.md")).valid());
    // FileAttributes is narrower than ReadAttributes: it opens the file but, on the next line, not
    // the folder.
    EXPECT_TRUE(OpenFile(openFileAttributes(u"C:\\docs\\a.md")).valid());
    EXPECT_FALSE(OpenFile(openFileAttributes(u"C:\\docs")).valid());

    EXPECT_TRUE(OpenFile(openForReading(u"C:\\docs\\a.md")).valid());
    EXPECT_FALSE(OpenFile(openForReading(u"C:\\docs")).valid());
    // Neither waits for a writer nor reads a device.
    EXPECT_FALSE(OpenFile(openForReading(u"C:\\docs\\pipe")).valid());
    // Z: leads to the host's own root, so this names the device /dev/zero, which would never reach
    // an end.
    EXPECT_FALSE(OpenFile(openForReading(u"Z:\\dev\\zero")).valid());
    EXPECT_FALSE(OpenFile(createExclusive(u"C:\\docs")).valid());
}

TEST_F(FilesTest, ReadsAndWritesThroughHandles) {
    volumes.write("c/a.txt", "0123456789");
    {
        // The block closes the reader before the exclusive writer below opens the same file.
        const OpenFile file(openForReading(u"C:\\a.txt"));
        ASSERT_TRUE(file.valid());
        std::uint64_t size = 0;
        ASSERT_TRUE(fileSize(file.handle, size));
        EXPECT_EQ(size, 10u);
        std::string buffer(16, '\0');
        std::uint32_t done = 0;
        // Asking for 16 bytes of a 10-byte file succeeds with done set to 10. The buffer is longer
        // than that, hence the substr.
        ASSERT_TRUE(readFile(file.handle, buffer.data(), 16, done));
        EXPECT_EQ(buffer.substr(0, done), "0123456789");
    }
    {
        const OpenFile file(createExclusive(u"C:\\a.txt"));
        ASSERT_TRUE(file.valid());
        EXPECT_TRUE(writeAll(file.handle, "new"));
    }
    EXPECT_EQ(test::readFile(volumes.root() / "c/a.txt"), "new");
}

TEST_F(FilesTest, SecondExclusiveWriterFailsWithoutDestroyingTheFirstOnesData) {
    const OpenFile first(createExclusive(u"C:\\settings.json"));
    ASSERT_TRUE(first.valid());
    ASSERT_TRUE(writeAll(first.handle, "first writer"));

    // The claim has to be settled before the file is emptied. Truncating first and failing
    // afterwards would wipe out "first writer".
    EXPECT_FALSE(OpenFile(createExclusive(u"C:\\settings.json")).valid());
    EXPECT_EQ(test::readFile(volumes.root() / "c/settings.json"), "first writer");
    // Readers that share everything are not kept out.
    EXPECT_TRUE(OpenFile(openForReading(u"C:\\settings.json")).valid());
}

TEST_F(FilesTest, ExclusiveWriteSucceedsAgainOnceTheFirstWriterClosed) {
    { const OpenFile first(createExclusive(u"C:\\a.txt")); ASSERT_TRUE(writeAll(first.handle, "old content")); }
    // The first writer closed at the end of its block, which gives up its claim. The file is empty
    // as soon as this open succeeds, before anything is written.
    const OpenFile second(createExclusive(u"C:\\a.txt"));
    ASSERT_TRUE(second.valid());
    EXPECT_EQ(test::readFile(volumes.root() / "c/a.txt"), "");
}

struct FinalPathCase {
    const char* name;
    std::u16string path;
    // Empty where no final path can be given, although the file itself opens.
    std::u16string finalPath;
};

TEST_F(FilesTest, FinalPathsComeBackInTheSystemsForm) {
    volumes.write("c/docs/a.md", "");
    volumes.write("wsl/home/b.md", "");
    volumes.write("legacy/c.md", "");
    // The two links leave the C: volume, so the final path has to follow where the file really
    // lies and not the path used to open it.
    fs::create_directory_symlink(volumes.root() / "wsl/home", volumes.root() / "c/docs/link");
    fs::create_directory_symlink(volumes.root() / "legacy", volumes.root() / "c/docs/legacy");

    const FinalPathCase cases[] = {
        {"drive file", u"C:\\docs\\a.md", u"\\\\?\\C:\\docs\\a.md"},
        {"drive folder", u"c:\\docs", u"\\\\?\\C:\\docs"},
        {"drive root", u"C:\\", u"\\\\?\\C:\\"},
        {"wsl file", u"\\\\wsl$\\ubuntu\\home\\b.md", u"\\\\?\\UNC\\wsl.localhost\\Ubuntu\\home\\b.md"},
        {"wsl root", u"\\\\wsl$\\Ubuntu", u"\\\\?\\UNC\\wsl.localhost\\Ubuntu\\"},
        {"link into wsl", u"C:\\docs\\link\\b.md", u"\\\\?\\UNC\\wsl.localhost\\Ubuntu\\home\\b.md"},
        {"no final paths", u"\\\\wsl$\\Legacy\\c.md", u""},
        {"link into no final paths", u"C:\\docs\\legacy\\c.md", u""},
    };
    for (const auto& c : cases) {
        const OpenFile file(openForAttributes(c.path));
        ASSERT_TRUE(file.valid()) << c.name;
        EXPECT_EQ(finalPathNameByHandle(file.handle), c.finalPath) << c.name;
    }
}

TEST_F(FilesTest, FinalPathOfARemovedFileCannotBeTold) {
    volumes.write("c/a.md", "");
    // The kernel names the removed file "a.md (deleted)"; a file of that name is another.
    volumes.write("c/a.md (deleted)", "");
    // Opened before the deletion, because the handle must outlive the name.
    const OpenFile file(openForReading(u"C:\\a.md"));
    ASSERT_TRUE(file.valid());
    ASSERT_TRUE(deleteFile(u"C:\\a.md"));
    EXPECT_EQ(finalPathNameByHandle(file.handle), u"");
    EXPECT_EQ(finalPathNameByHandle(INVALID_FILE_HANDLE), u"");
}

TEST_F(FilesTest, FullPathNameCompletesRelativePathsAgainstTheCurrentDirectory) {
    fs::create_directories(volumes.root() / "c/docs");
    fs::create_directories(volumes.root() / "wsl/home");
    {
        // Changes the current directory of the whole process, so the block limits how long it
        // applies.
        const test::CurrentDirectory inside(volumes.root() / "c/docs");
        EXPECT_EQ(fullPathName(u"notes\\a.md"), u"C:\\docs\\notes\\a.md");
        EXPECT_EQ(fullPathName(u"notes/./x/../a.md"), u"C:\\docs\\notes\\a.md");
        // Three steps up from C:\docs go past the root; the surplus ones are dropped, giving
        // C:\a.md.
        EXPECT_EQ(fullPathName(u"..\\..\\..\\a.md"), u"C:\\a.md");
        // These are not plain relative paths: empty, rooted without a drive, relative to a drive,
        // already absolute, or holding a colon.
        for (const std::u16string path : {u"", u"\\a.md", u"/a.md", u"C:a.md", u"C:\\a.md", u"a:b"})
            EXPECT_EQ(fullPathName(path), u"");
        // The explicit length keeps the NUL in the string; built from the literal alone it would
        // stop after "a".
        EXPECT_EQ(fullPathName(std::u16string(u"a\0b", 3)), u"");
    }
    {
        const test::CurrentDirectory inside(volumes.root() / "wsl");
        EXPECT_EQ(fullPathName(u"a.md"), u"\\\\wsl.localhost\\Ubuntu\\a.md");
        // The root is the distribution, not the server, so climbing too far still ends inside
        // Ubuntu.
        EXPECT_EQ(fullPathName(u"home\\..\\..\\a.md"), u"\\\\wsl.localhost\\Ubuntu\\a.md");
    }
}

TEST_F(FilesTest, AttributesFoldersAndDeletion) {
    volumes.write("c/a.md", "x");
    EXPECT_EQ(fileAttributes(u"C:\\"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(fileAttributes(u"C:\\a.md"), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(fileAttributes(u"C:\\missing"), INVALID_FILE_ATTRIBUTES);

    EXPECT_TRUE(createDirectory(u"C:\\data"));
    // An existing folder is a failure, and the next line shows that missing parents are not
    // created.
    EXPECT_FALSE(createDirectory(u"C:\\data"));
    EXPECT_FALSE(createDirectory(u"C:\\one\\two"));
    EXPECT_EQ(fileAttributes(u"C:\\data"), FILE_ATTRIBUTE_DIRECTORY);

    // The call is for files; the folder stays even though it is empty.
    EXPECT_FALSE(deleteFile(u"C:\\data"));
    EXPECT_TRUE(deleteFile(u"C:\\a.md"));
    EXPECT_FALSE(deleteFile(u"C:\\a.md"));
}

TEST_F(FilesTest, MoveReplacesTheTargetAndFailsWithoutSource) {
    volumes.write("c/data/settings.json.tmp", "new");
    volumes.write("c/data/settings.json", "old");
    EXPECT_TRUE(moveFileReplace(u"C:\\data\\settings.json.tmp", u"C:\\data\\settings.json"));
    EXPECT_EQ(test::readFile(volumes.root() / "c/data/settings.json"), "new");
    EXPECT_FALSE(fs::exists(volumes.root() / "c/data/settings.json.tmp"));

    // The first move took the source away. The failed second move must leave the target as it was.
    EXPECT_FALSE(moveFileReplace(u"C:\\data\\settings.json.tmp", u"C:\\data\\settings.json"));
    EXPECT_EQ(test::readFile(volumes.root() / "c/data/settings.json"), "new");

    volumes.write("c/other/b.txt", "b");
    EXPECT_TRUE(moveFileReplace(u"C:\\other\\b.txt", u"C:\\data\\b.txt"));
    EXPECT_EQ(test::readFile(volumes.root() / "c/data/b.txt"), "b");
}

TEST_F(FilesTest, HostileInputFailsEverywhere) {
    volumes.write("c/a.md", "x");
    // Several entries would reach a real file if they were cut short: the 9 units of the second
    // are "C:\a.md", a NUL and "x". The same holds for the ":stream" entry.
    const std::u16string hostile[] = {
        u"",
        std::u16string(u"C:\\a.md\0x", 9),
        u"C:\\\xD800.md",
        u"C:\\" + std::u16string(100000, u'a'),
        u"C:\\" + std::u16string(5000, u'a'),  // beyond what the file system takes
        u"C:a.md",
        u"\\a.md",
        u"Q:\\a.md",
        u"\\\\server\\share\\a.md",
        u"\\\\.\\C:\\a.md",
        u"\\\\?\\GLOBALROOT\\a.md",
        u"C:\\a.md:stream",
        u"a:b",
    };
    for (const auto& path : hostile) {
        EXPECT_FALSE(OpenFile(openForAttributes(path)).valid());
        EXPECT_FALSE(OpenFile(openForReading(path)).valid());
        EXPECT_FALSE(OpenFile(createExclusive(path)).valid());
        EXPECT_EQ(fileAttributes(path), INVALID_FILE_ATTRIBUTES);
        EXPECT_FALSE(createDirectory(path));
        EXPECT_FALSE(deleteFile(path));
        // The bad path is tried as the source here and as the target on the next line, where a.md
        // must not be lost.
        EXPECT_FALSE(moveFileReplace(path, u"C:\\b.md"));
        EXPECT_FALSE(moveFileReplace(u"C:\\a.md", path));
    }
    // Shows that none of the calls above emptied, removed or moved the one real file.
    EXPECT_EQ(test::readFile(volumes.root() / "c/a.md"), "x");
}

}  // namespace
}  // namespace quorva::platform
