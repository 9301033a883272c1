#include "platform/process.h"

#include <windows.h>
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

#include "platform/com.h"
#include "platform/win32/wide.h"

namespace quorva::platform {

// The system keeps the wide command line itself, so main()'s narrow copy, already cut to
// the code page, is not needed.
void setCommandLine(int, char**) {}

std::vector<std::u16string> commandLineArguments() {
    std::vector<std::u16string> result;
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments) return result;
    for (int i = 0; i < count; ++i) result.push_back(win32::fromWide(arguments[i]));
    LocalFree(arguments);
    return result;
}

std::u16string moduleFileName() {
    // The longest path the system can hand out, with its terminator.
    std::u16string buffer(32768, u'\0');
    const DWORD length = GetModuleFileNameW(nullptr, win32::wide(buffer.data()), static_cast<DWORD>(buffer.size()));
    if (length == 0 || length >= buffer.size()) return {};
    buffer.resize(length);
    return buffer;
}

bool localAppDataFolder(std::u16string& folder) {
    wchar_t* path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DONT_VERIFY, nullptr, &path);
    const bool found = SUCCEEDED(result) && path;
    if (found) folder = win32::fromWide(path);
    CoTaskMemFree(path);
    return found;
}

std::uint32_t currentProcessId() { return GetCurrentProcessId(); }

}  // namespace quorva::platform
