// GetOpenFileNameW and IFileSaveDialog. With a display, GTK file choosers; with none, the
// dialogs answer cancel unless a test harness scripted the answers (see
// posix/scripted_answers.h). Paths come back in Windows form, as the host sees every path.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <commdlg.h>
#else
inline constexpr std::uint32_t OFN_NOCHANGEDIR = 0x00000008;  // this layer never changes it
inline constexpr std::uint32_t OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr std::uint32_t OFN_FILEMUSTEXIST = 0x00001000;
#endif

namespace quorva::platform {

class Window;

// One entry of the file type list: a name and patterns such as u"*.md;*.txt" (ASCII case
// ignored, "*.*" matches every name, as on Windows).
struct FileFilter {
    std::u16string name;
    std::u16string patterns;
};

// The part of OPENFILENAMEW the host fills.
struct OpenFileRequest {
    Window* owner = nullptr;
    std::vector<FileFilter> filters;  // the first is selected
    std::u16string title;
    std::uint32_t flags = 0;  // OFN_*
};

// The chosen file; nothing when the user cancelled or the choice has no Windows form.
std::optional<std::u16string> getOpenFileName(const OpenFileRequest& request);

enum class SaveDialogResult { Chosen, Cancelled, Failed };

// IFileSaveDialog: configured, then shown. A pick in a folder that does not exist is
// refused and asked again (FOS_PATHMUSTEXIST, on by default there).
class FileSaveDialog {
public:
    void setTitle(std::u16string title) { title_ = std::move(title); }
    void setFileTypes(std::vector<FileFilter> types) { fileTypes_ = std::move(types); }
    // Without the dot; added to a name the user gave without any extension.
    void setDefaultExtension(std::u16string extension) { defaultExtension_ = std::move(extension); }
    void setFileName(std::u16string name) { fileName_ = std::move(name); }
    // The folder the dialog starts in (Windows form). False, and nothing changes, when it
    // names no existing folder or has no POSIX form.
    bool setFolder(const std::u16string& folder);
    // On by default, as FOS_OVERWRITEPROMPT.
    void setOverwritePrompt(bool prompt) { overwritePrompt_ = prompt; }

    // Failed: the chosen file has no Windows form.
    SaveDialogResult show(Window* owner);
    // The chosen file in Windows form, once show gave Chosen.
    const std::u16string& chosenPath() const { return chosenPath_; }

private:
    std::u16string title_;
    std::vector<FileFilter> fileTypes_;
    std::u16string defaultExtension_;
    std::u16string fileName_;
#ifdef _WIN32
    std::u16string folder_;
#else
    std::string folder_;  // POSIX
#endif
    bool overwritePrompt_ = true;
    std::u16string chosenPath_;
};

}  // namespace quorva::platform
