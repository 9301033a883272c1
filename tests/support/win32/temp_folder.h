// A fresh folder under the user's temporary folder for one test, removed with everything in
// it afterwards; paths in the host's UTF-16 form.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace quorva::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // C:\...\kestrune-N, without a trailing separator.
    const std::u16string& path() const { return path_; }
    std::u16string operator/(std::u16string_view relative) const { return path_ + u"\\" + std::u16string(relative); }
    // Writes a file (parents created) below the folder.
    void write(std::u16string_view relative, std::string_view bytes) const;
    std::string read(std::u16string_view relative) const;

private:
    std::u16string path_;
};

inline std::filesystem::path fsPath(const std::u16string& path) { return std::filesystem::path(path); }

// For messages of failed expectations.
std::string narrow(const std::u16string& text);

}  // namespace quorva::test
