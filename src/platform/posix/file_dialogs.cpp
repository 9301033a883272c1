// The open and save dialogs' rules, over GTK's chooser or, with no display, a harness's
// script: what the host gets back is what the Windows dialogs would hand it.
#include "platform/file_dialogs.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/posix/drive_map.h"
#include "platform/posix/file_chooser.h"
#include "platform/posix/scripted_answers.h"
#include "platform/posix/unicode.h"
#include "platform/window.h"

namespace quorva::platform {

namespace {

namespace fs = std::filesystem;

struct Rules {
    bool pathMustExist = false;
    bool fileMustExist = false;
    bool overwritePrompt = false;
    std::string defaultExtension;
};

struct Outcome {
    SaveDialogResult result = SaveDialogResult::Cancelled;
    std::u16string path;
};

std::vector<std::pair<std::string, std::string>> utf8Filters(const std::vector<FileFilter>& filters) {
    std::vector<std::pair<std::string, std::string>> converted;
    for (const FileFilter& filter : filters)
        converted.emplace_back(posix::displayUtf8(filter.name), posix::displayUtf8(filter.patterns));
    return converted;
}

// Windows adds the default extension only to a name given without any.
std::string withDefaultExtension(std::string path, const std::string& extension) {
    if (!extension.empty() && path.find('.', path.rfind('/') + 1) == std::string::npos)
        path += "." + extension;
    return path;
}

// The errno that says why the dialog cannot take the pick; 0 when it can.
int refusal(const std::string& path, const Rules& rules) {
    std::error_code error;
    if (rules.pathMustExist && !fs::is_directory(fs::path(path).parent_path(), error)) return ENOENT;
    if (!rules.fileMustExist) return 0;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) return ENOENT;
    return fs::is_directory(status) ? EISDIR : 0;
}

// As the Windows dialogs do, a pick the rules refuse, or an overwrite the user declines,
// leaves the dialog open for another pick.
Outcome run(const posix::ChooserRequest& request, const Rules& rules) {
    const std::unique_ptr<posix::FileChooser> chooser =
        hasDisplay() ? posix::gtkFileChooser(request) : posix::scriptedFileChooser(request);
    for (;;) {
        const std::optional<std::string> pick = chooser->choose();
        if (!pick) return {};
        const std::string path = withDefaultExtension(*pick, rules.defaultExtension);
        std::optional<std::u16string> windows = posix::driveMap().toWindows(path);
        if (!windows) {
            std::fprintf(stderr, "no Windows form: %s\n", path.c_str());
            std::fflush(stderr);
            return {SaveDialogResult::Failed, {}};
        }
        if (const int error = refusal(path, rules)) {
            chooser->refuse(path, error);
            continue;
        }
        std::error_code error;
        if (rules.overwritePrompt && fs::exists(path, error) && !chooser->confirmOverwrite(path))
            continue;
        return {SaveDialogResult::Chosen, std::move(*windows)};
    }
}

}  // namespace

std::optional<std::u16string> getOpenFileName(const OpenFileRequest& request) {
    posix::ChooserRequest chooser;
    chooser.title = posix::displayUtf8(request.title);
    chooser.filters = utf8Filters(request.filters);
    Rules rules;
    // OFN_FILEMUSTEXIST implies OFN_PATHMUSTEXIST.
    rules.pathMustExist = (request.flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) != 0;
    rules.fileMustExist = (request.flags & OFN_FILEMUSTEXIST) != 0;
    Outcome outcome = run(chooser, rules);
    if (outcome.result != SaveDialogResult::Chosen) return std::nullopt;
    return std::move(outcome.path);
}

bool FileSaveDialog::setFolder(const std::u16string& folder) {
    std::optional<std::string> posixFolder = posix::driveMap().toPosix(folder);
    std::error_code error;
    if (!posixFolder || !posixFolder->starts_with('/') || !fs::is_directory(*posixFolder, error))
        return false;
    folder_ = std::move(*posixFolder);
    return true;
}

// The save dialog always wants the folder to exist (FOS_PATHMUSTEXIST).
SaveDialogResult FileSaveDialog::show(Window*) {
    const posix::ChooserRequest request{.save = true,
                                        .title = posix::displayUtf8(title_),
                                        .filters = utf8Filters(fileTypes_),
                                        .fileName = posix::displayUtf8(fileName_),
                                        .folder = folder_,
                                        .defaultExtension = posix::displayUtf8(defaultExtension_)};
    Outcome outcome = run(request, {.pathMustExist = true,
                                    .fileMustExist = false,
                                    .overwritePrompt = overwritePrompt_,
                                    .defaultExtension = request.defaultExtension});
    chosenPath_ = std::move(outcome.path);
    return outcome.result;
}

}  // namespace quorva::platform
