// File-system services over Windows-form paths (C:\..., \\wsl.localhost\Distro\...,
// and their \\?\ extended forms). On Linux the drive map translates them.
#pragma once
#include <cstdint>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
inline constexpr std::uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
inline constexpr std::uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10u;
inline constexpr std::uint32_t FILE_ATTRIBUTE_NORMAL = 0x80u;
#endif

namespace quorva::platform {

// An open file or directory. A descriptor on Linux, a HANDLE on Windows.
using FileHandle = std::intptr_t;
inline constexpr FileHandle INVALID_FILE_HANDLE = -1;

enum class FileAccess {
    ReadAttributes,  // FILE_READ_ATTRIBUTES with FILE_FLAG_BACKUP_SEMANTICS: folders open too
    FileAttributes,  // FILE_READ_ATTRIBUTES without it: a folder does not open
    Read,            // GENERIC_READ, sequential scan
    Write,           // GENERIC_WRITE
};

enum class FileShare {
    Exclusive,        // share mode 0: fails while another writer holds the file
    ReadWriteDelete,  // FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE
};

enum class FileDisposition { OpenExisting, CreateAlways };

// CreateFileW. Returns INVALID_FILE_HANDLE on failure, never 0. Read and Write open regular
// files only. ReadAttributes opens anything that exists, FileAttributes anything but a
// folder; both take no share restriction.
FileHandle createFile(const std::u16string& path, FileAccess access, FileShare share,
                      FileDisposition disposition);
void closeFile(FileHandle handle);

// GetFileSizeEx.
bool fileSize(FileHandle handle, std::uint64_t& size);
// One ReadFile / WriteFile call; `done` receives the count transferred.
bool readFile(FileHandle handle, void* buffer, std::uint32_t count, std::uint32_t& done);
bool writeFile(FileHandle handle, const void* data, std::uint32_t count, std::uint32_t& done);

// GetFinalPathNameByHandleW with flags 0: the object the handle really refers to, after
// links, as \\?\C:\... or \\?\UNC\wsl.localhost\Distro\.... Empty when it cannot be told.
std::u16string finalPathNameByHandle(FileHandle handle);

// GetFullPathNameW: a relative path made absolute against the current directory, "." and
// ".." resolved by text. Empty on failure; on Linux also for rooted, drive-relative and
// absolute forms, which the host never completes.
std::u16string fullPathName(const std::u16string& path);

// Whether names on the volume of a Windows-form path are one file when they differ only in
// ASCII case. On Linux a volume says so in volumes.json ("caseInsensitive": true); every
// other volume, and a path on no volume, compares exactly.
bool volumeIgnoresCase(const std::u16string& path);

// The path that `relative` ("\"-separated names, no "..") names below `folder`, a final
// path, with every link on the way resolved by reading links, never by opening anything.
// The walk stops before it would examine a name outside the folder, so a link that leads
// to a hung mount or an automounter elsewhere is refused without touching it. Empty when
// refused, when a name on the way is missing, or after too many links.
std::u16string resolveBelow(const std::u16string& folder, const std::u16string& relative);

// GetFileAttributesW: INVALID_FILE_ATTRIBUTES when nothing is there.
std::uint32_t fileAttributes(const std::u16string& path);

// Creates exactly one folder level; false when it exists already or cannot be made.
bool createDirectory(const std::u16string& path);

// MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH: the move is on disk
// when this returns true.
bool moveFileReplace(const std::u16string& from, const std::u16string& to);

// DeleteFileW.
bool deleteFile(const std::u16string& path);

}  // namespace quorva::platform
