#include "platform/shell.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/com.h"

namespace quorva::platform {

// The user's default browser takes the address; whether it opened is not reported.
void openWebLink(const std::u16string& url) {
    ShellExecuteW(nullptr, L"open", wide(url), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace quorva::platform
