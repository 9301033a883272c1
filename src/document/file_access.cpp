/*
 * Reads and writes files in one call each, treating a partial transfer as failure; HandleCloser
 * closes the file on every return.
 */
#include "document/file_access.h"

#include "document/handle_closer.h"
#include "document/paths.h"

namespace quorva {

bool readWholeFile(const std::u16string& path, std::uint32_t sizeLimit, std::string& bytes,
                   std::u16string* finalPathOut, const std::u16string& requiredDirectory) {
    const PathKind kind = classifyPath(path).kind;
    if (kind == PathKind::Invalid) return false;
    // Full sharing lets other programs write, rename or delete the file while it is open here.
    const HandleCloser file(platform::createFile(toExtendedPath(path), platform::FileAccess::Read,
                                                 platform::FileShare::ReadWriteDelete,
                                                 platform::FileDisposition::OpenExisting));
    if (file.get() == platform::INVALID_FILE_HANDLE) return false;
    if (finalPathOut || !requiredDirectory.empty()) {
        // Asked of the open handle rather than the path, so the location checked belongs to the
        // very file that is read, even if a link changes meanwhile.
        std::u16string final = finalPathOfHandle(file.get());
        // Some WSL setups cannot report final paths; only an unconstrained read goes on.
        if (final.empty() && !(requiredDirectory.empty() && kind == PathKind::Wsl)) return false;
        if (!requiredDirectory.empty() && !isInside(final, requiredDirectory)) return false;
        if (finalPathOut) *finalPathOut = std::move(final);
    }
    std::uint64_t size = 0;
    // The limit is inclusive: with 8'388'608, a file of that size passes and one byte more fails.
    // As the limit has 32 bits, the cast below loses nothing.
    if (!platform::fileSize(file.get(), size) || size > sizeLimit) return false;
    bytes.resize(static_cast<std::size_t>(size));
    // An empty file is a success with empty `bytes`.
    if (size == 0) return true;
    std::uint32_t done = 0;
    // Fewer bytes than announced, as when the file shrank meanwhile, count as failure.
    return platform::readFile(file.get(), bytes.data(), static_cast<std::uint32_t>(size), done) && done == size;
}

bool writeWholeFile(const std::u16string& path, const std::string& bytes) {
    // The write call takes a 32-bit length, so a larger size would be cut by the cast below.
    if (bytes.size() > UINT32_MAX) return false;
    const HandleCloser file(platform::createFile(path, platform::FileAccess::Write, platform::FileShare::Exclusive,
                                                 platform::FileDisposition::CreateAlways));
    if (file.get() == platform::INVALID_FILE_HANDLE) return false;
    std::uint32_t done = 0;
    const auto size = static_cast<std::uint32_t>(bytes.size());
    return platform::writeFile(file.get(), bytes.data(), size, done) && done == size;
}

}  // namespace quorva
