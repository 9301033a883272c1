#include "platform/files.h"

#include <windows.h>

#include "platform/com.h"
#include "platform/encoding/ascii_case.h"
#include "platform/win32/wide.h"

namespace quorva::platform {
namespace {

constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// The longest path the system hands out, with its terminator.
constexpr DWORD MAX_SYSTEM_PATH = 32768;

HANDLE asHandle(FileHandle handle) { return reinterpret_cast<HANDLE>(handle); }

struct OpenParameters {
    DWORD access;
    DWORD flags;
};

OpenParameters parametersFor(FileAccess access) {
    switch (access) {
        case FileAccess::ReadAttributes: return {FILE_READ_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS};
        case FileAccess::FileAttributes: return {FILE_READ_ATTRIBUTES, 0};
        case FileAccess::Read: return {GENERIC_READ, FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_NORMAL};
        case FileAccess::Write: return {GENERIC_WRITE, FILE_ATTRIBUTE_NORMAL};
    }
    return {0, 0};
}

// What cannot be examined counts as a folder, so it is refused.
bool isDirectory(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information{};
    return !GetFileInformationByHandle(handle, &information) ||
           (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Content comes from files on a disk only: a folder fails, and a console, pipe or other
// device that a name led to must not hang or feed the host.
bool isDiskFile(HANDLE handle) { return GetFileType(handle) == FILE_TYPE_DISK && !isDirectory(handle); }

bool flushToDisk(const std::u16string& path) {
    const HANDLE file = CreateFileW(wide(path), GENERIC_WRITE, SHARE_ALL, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool flushed = FlushFileBuffers(file);
    CloseHandle(file);
    return flushed;
}

}  // namespace

FileHandle createFile(const std::u16string& path, FileAccess access, FileShare share,
                      FileDisposition disposition) {
    if (!win32::passesWhole(path)) return INVALID_FILE_HANDLE;
    const bool attributesOnly = access == FileAccess::ReadAttributes || access == FileAccess::FileAttributes;
    // Attribute opens never create and never lock anyone out.
    if (attributesOnly && (disposition != FileDisposition::OpenExisting || share != FileShare::ReadWriteDelete))
        return INVALID_FILE_HANDLE;
    const OpenParameters parameters = parametersFor(access);
    const HANDLE handle =
        CreateFileW(wide(path), parameters.access, share == FileShare::Exclusive ? 0 : SHARE_ALL, nullptr,
                    disposition == FileDisposition::CreateAlways ? CREATE_ALWAYS : OPEN_EXISTING,
                    parameters.flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return INVALID_FILE_HANDLE;
    bool ready = true;
    if (access == FileAccess::FileAttributes) ready = !isDirectory(handle);
    if (!attributesOnly) ready = isDiskFile(handle);
    if (!ready) {
        CloseHandle(handle);
        return INVALID_FILE_HANDLE;
    }
    return reinterpret_cast<FileHandle>(handle);
}

void closeFile(FileHandle handle) {
    if (handle != INVALID_FILE_HANDLE && handle != 0) CloseHandle(asHandle(handle));
}

bool fileSize(FileHandle handle, std::uint64_t& size) {
    LARGE_INTEGER value{};
    if (!GetFileSizeEx(asHandle(handle), &value) || value.QuadPart < 0) return false;
    size = static_cast<std::uint64_t>(value.QuadPart);
    return true;
}

bool readFile(FileHandle handle, void* buffer, std::uint32_t count, std::uint32_t& done) {
    DWORD transferred = 0;
    const bool read = ReadFile(asHandle(handle), buffer, count, &transferred, nullptr);
    done = read ? transferred : 0;
    return read;
}

bool writeFile(FileHandle handle, const void* data, std::uint32_t count, std::uint32_t& done) {
    DWORD transferred = 0;
    const bool written = WriteFile(asHandle(handle), data, count, &transferred, nullptr);
    done = written ? transferred : 0;
    return written;
}

std::u16string finalPathNameByHandle(FileHandle handle) {
    const DWORD needed = GetFinalPathNameByHandleW(asHandle(handle), nullptr, 0, 0);
    if (needed == 0 || needed > MAX_SYSTEM_PATH) return {};
    std::u16string buffer(needed + 1, u'\0');
    const DWORD length =
        GetFinalPathNameByHandleW(asHandle(handle), win32::wide(buffer.data()), static_cast<DWORD>(buffer.size()), 0);
    if (length == 0 || length >= buffer.size()) return {};
    buffer.resize(length);
    return buffer;
}

std::u16string fullPathName(const std::u16string& path) {
    if (!win32::passesWhole(path)) return {};
    const DWORD needed = GetFullPathNameW(wide(path), 0, nullptr, nullptr);
    if (needed == 0 || needed > MAX_SYSTEM_PATH) return {};
    std::u16string buffer(needed, u'\0');
    const DWORD length = GetFullPathNameW(wide(path), needed, win32::wide(buffer.data()), nullptr);
    if (length == 0 || length >= buffer.size()) return {};
    buffer.resize(length);
    return buffer;
}

bool volumeIgnoresCase(const std::u16string& path) {
    // Win32 opens on a local volume fold case, although NTFS reports FILE_CASE_SENSITIVE_SEARCH
    // (it can search exactly when asked to). A folder marked case-sensitive for WSL is not
    // told apart here. A share, a WSL distribution's among them, compares exactly, to be safe.
    if (path.size() < 3 || !isAsciiLetter(path[0]) || path[1] != u':' || path[2] != u'\\') return false;
    const std::u16string root = path.substr(0, 3);
    const UINT type = GetDriveTypeW(wide(root));
    return type == DRIVE_FIXED || type == DRIVE_REMOVABLE || type == DRIVE_CDROM || type == DRIVE_RAMDISK;
}

std::uint32_t fileAttributes(const std::u16string& path) {
    return win32::passesWhole(path) ? GetFileAttributesW(wide(path)) : INVALID_FILE_ATTRIBUTES;
}

bool createDirectory(const std::u16string& path) {
    return win32::passesWhole(path) && CreateDirectoryW(wide(path), nullptr);
}

bool moveFileReplace(const std::u16string& from, const std::u16string& to) {
    // Write-through holds for the new name only; the content is flushed first, or a crash
    // could leave an empty file under the name that held good data.
    return win32::passesWhole(from) && win32::passesWhole(to) && flushToDisk(from) &&
           MoveFileExW(wide(from), wide(to), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

bool deleteFile(const std::u16string& path) { return win32::passesWhole(path) && DeleteFileW(wide(path)); }

}  // namespace quorva::platform
