/*
 * Makes a uniquely named folder for a test, reads and writes files below it, and deletes the tree
 * in the destructor. Names join the process id and a counter shared by all instances, so parallel
 * test processes and several folders in one process stay apart.
 */
#include "support/win32/temp_folder.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <windows.h>

namespace quorva::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    static std::atomic<unsigned> counter{0};
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = base / ("kestrune-" + std::to_string(GetCurrentProcessId()) + "-" +
                                           std::to_string(counter++));
        // create_directory returns false when the folder already exists, perhaps left by an
        // earlier process with the same id; the next attempt then takes the next counter value.
        if (fs::create_directory(candidate)) {
            // The final spelling, so that expectations can compare whole paths.
            path_ = fs::canonical(candidate).u16string();
            return;
        }
    }
    throw std::runtime_error("no temporary folder");
}

TempFolder::~TempFolder() {
    // The error_code overload keeps a file that cannot be deleted from throwing out of the
    // destructor.
    std::error_code ignored;
    fs::remove_all(fsPath(path_), ignored);
}

void TempFolder::write(std::u16string_view relative, std::string_view bytes) const {
    const fs::path file = fsPath(*this / relative);
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempFolder::read(std::u16string_view relative) const {
    std::ifstream in(fsPath(*this / relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string narrow(const std::u16string& text) {
    const std::u8string utf8 = fs::path(text).u8string();
    return std::string(utf8.begin(), utf8.end());
}

}  // namespace quorva::test
