// GetOpenFileNameW, and the shell's IFileSaveDialog.
#include "platform/file_dialogs.h"

#include <shobjidl.h>

#include <memory>

#include "platform/com.h"
#include "platform/win32/wide.h"
#include "platform/window.h"

namespace quorva::platform {

namespace {

// Room for a long path, which the dialogs can hand back.
constexpr std::size_t PATH_CAPACITY = 32768;

// Lets a unique_ptr give back its one COM reference on every return path; a null pointer is never
// passed here.
struct Releaser {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <class Interface>
using Held = std::unique_ptr<Interface, Releaser>;

// "name\0patterns\0" for each filter, then the closing "\0".
std::u16string filterText(const std::vector<FileFilter>& filters) {
    // Built piece by piece, because a NUL inside a literal would end the text. A filter "Text"
    // with "*.txt" gives 12 units: 4 + 1 + 5 + 1, and the closing NUL.
    std::u16string text;
    for (const FileFilter& filter : filters) {
        text += filter.name;
        text += u'\0';
        text += filter.patterns;
        text += u'\0';
    }
    text += u'\0';
    return text;
}

// Takes ownership of `text`: it is copied first, then freed with the allocator the shell used.
std::u16string takeShellString(LPWSTR text) {
    std::u16string copy = win32::fromWide(text);
    CoTaskMemFree(text);
    return copy;
}

}  // namespace

// Cancelling and failing both give nullopt. The dialog gets bare pointers into `filters`, `file`
// and the request, which must stay alive until it closes.
std::optional<std::u16string> getOpenFileName(const OpenFileRequest& request) {
    const std::u16string filters = filterText(request.filters);
    // All NULs, so the dialog starts with no file name filled in.
    std::u16string file(PATH_CAPACITY, u'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = nativeWindow(request.owner);
    dialog.lpstrFilter = request.filters.empty() ? nullptr : wide(filters);
    // Filters count from 1; 0 would mean a custom filter.
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = win32::wide(file.data());
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrTitle = request.title.empty() ? nullptr : wide(request.title);
    dialog.Flags = request.flags | OFN_EXPLORER;
    if (!GetOpenFileNameW(&dialog)) return std::nullopt;
    file.resize(file.find(u'\0'));
    return file;
}

// A missing path or a plain file is refused, and the folder set earlier stays.
bool FileSaveDialog::setFolder(const std::u16string& folder) {
    const DWORD attributes = GetFileAttributesW(wide(folder));
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    folder_ = folder;
    return true;
}

// Needs COM initialised on the calling thread, otherwise creation fails and so does the call.
// `chosenPath_` changes only when the result is Chosen.
SaveDialogResult FileSaveDialog::show(Window* owner) {
    IFileSaveDialog* created = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&created))))
        return SaveDialogResult::Failed;
    const Held<IFileSaveDialog> dialog(created);
    if (!title_.empty()) dialog->SetTitle(wide(title_));
    std::vector<COMDLG_FILTERSPEC> types;
    // The specs point into `fileTypes_` without copying its strings.
    for (const FileFilter& type : fileTypes_) types.push_back({wide(type.name), wide(type.patterns)});
    if (!types.empty()) dialog->SetFileTypes(static_cast<UINT>(types.size()), types.data());
    if (!defaultExtension_.empty()) dialog->SetDefaultExtension(wide(defaultExtension_));
    if (!fileName_.empty()) dialog->SetFileName(wide(fileName_));
    IShellItem* folder = nullptr;
    // A folder that has vanished since setFolder is skipped, and the dialog picks its own starting
    // place.
    if (!folder_.empty() &&
        SUCCEEDED(SHCreateItemFromParsingName(wide(folder_), nullptr, IID_PPV_ARGS(&folder)))) {
        dialog->SetFolder(folder);
        folder->Release();
    }
    FILEOPENDIALOGOPTIONS options = 0;
    // Read first so that the dialog's other defaults survive. The overwrite prompt is among those
    // defaults, so it has to be cleared explicitly when unwanted.
    dialog->GetOptions(&options);
    options |= FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST;
    options = overwritePrompt_ ? options | FOS_OVERWRITEPROMPT : options & ~FOS_OVERWRITEPROMPT;
    dialog->SetOptions(options);

    const HRESULT shown = dialog->Show(nativeWindow(owner));
    // Cancelling is a failure code too, so it must be tested before FAILED.
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return SaveDialogResult::Cancelled;
    IShellItem* result = nullptr;
    if (FAILED(shown) || FAILED(dialog->GetResult(&result))) return SaveDialogResult::Failed;
    const Held<IShellItem> chosen(result);
    LPWSTR path = nullptr;
    // Forcing file-system items above is what lets the chosen item have such a path.
    if (FAILED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &path))) return SaveDialogResult::Failed;
    chosenPath_ = takeShellString(path);
    return SaveDialogResult::Chosen;
}

}  // namespace quorva::platform
