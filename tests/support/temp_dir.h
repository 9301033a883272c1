// A fresh folder under /tmp for one test, removed with everything in it afterwards.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace quorva::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes a file (parents created) and returns its POSIX path.
    std::filesystem::path write(std::string_view relative, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& path);

// The Windows form the host sees for a POSIX path, through the process's drive map.
std::u16string windowsPath(const std::filesystem::path& path);

}  // namespace quorva::test
