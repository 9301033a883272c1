/*
 * Starts a program and watches it from outside, pressing one chosen button in the message boxes it
 * shows and keeping their texts for the test. runAndAnswer polls until the process ends or its
 * time is up; on each round it looks for a visible box of that process, reads it, and only then
 * answers, because the click closes the box and its texts go with it.
 */
#include "support/win32/app_run.h"

#include <thread>

#include <windows.h>

namespace quorva::test {
namespace {

// Win32 text calls return 0 when they fail, so a length of 0 or less gives an empty string and the
// uninitialised buffer is not read.
std::u16string text(const wchar_t* buffer, int length) {
    return std::u16string(reinterpret_cast<const char16_t*>(buffer), length > 0 ? length : 0);
}

std::u16string className(HWND window) {
    wchar_t buffer[256];
    return window ? text(buffer, GetClassNameW(window, buffer, 256)) : std::u16string();
}

struct Search {
    DWORD processId;
    HWND box = nullptr;
};

// A message box is a dialog of the system's class #32770.
BOOL CALLBACK findBox(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<Search*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window) || className(window) != u"#32770") return TRUE;
    search->box = window;
    return FALSE;
}

}  // namespace

HWND findMessageBox(DWORD processId) {
    Search search{processId};
    // EnumWindows runs the callback before it returns, so the search can live on the stack. Its
    // result also turns false when the callback stops early, so only the box field tells whether
    // one was found.
    EnumWindows(findBox, reinterpret_cast<LPARAM>(&search));
    return search.box;
}

SeenBox readMessageBox(HWND box) {
    SeenBox seen;
    wchar_t buffer[4096];
    seen.caption = text(buffer, GetWindowTextW(box, buffer, 4096));
    // The text of a message box is its static control 0xFFFF.
    seen.text = text(buffer, static_cast<int>(GetDlgItemTextW(box, 0xFFFF, buffer, 4096)));
    seen.ownerClass = className(GetWindow(box, GW_OWNER));
    return seen;
}

void answerMessageBox(HWND box, int answer) {
    // Posted, not sent, so this process does not wait while the other one closes its box.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
}

std::u16string builtAppFolder() {
    // The empty u"" literal in front turns the macro's narrow literal into UTF-16 by
    // concatenation.
    std::u16string folder = u"" KESTRUNE_APP_DIR;
    // A folder of the Linux host that built the program: Wine's Z: drive.
    if (folder.starts_with(u'/')) folder.insert(0, u"Z:");
    for (char16_t& unit : folder) {
        if (unit == u'/') unit = u'\\';
    }
    return folder;
}

AppRun runAndAnswer(const std::u16string& executable, const std::u16string& arguments, int answer,
                    std::chrono::seconds allowed) {
    AppRun run;
    // The quotes keep a path with spaces together as the first argument. CreateProcessW may write
    // into the command line, so it gets this local string's own buffer.
    std::u16string commandLine = u"\"" + executable + u"\"";
    if (!arguments.empty()) commandLine += u" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    run.started = CreateProcessW(reinterpret_cast<const wchar_t*>(executable.c_str()),
                                 reinterpret_cast<wchar_t*>(commandLine.data()), nullptr, nullptr, FALSE, 0,
                                 nullptr, nullptr, &startup, &process);
    if (!run.started) return run;
    const auto deadline = std::chrono::steady_clock::now() + allowed;
    HWND answered = nullptr;
    while (WaitForSingleObject(process.hProcess, 50) == WAIT_TIMEOUT) {
        if (std::chrono::steady_clock::now() > deadline) {
            TerminateProcess(process.hProcess, 255);
            WaitForSingleObject(process.hProcess, INFINITE);
            break;
        }
        const HWND box = findMessageBox(process.dwProcessId);
        // An answered box can still be visible on the next round, 50 ms later; remembering its
        // handle keeps it from being recorded twice.
        if (!box || box == answered) continue;
        run.boxes.push_back(readMessageBox(box));
        answerMessageBox(box, answer);
        answered = box;
    }
    DWORD code = 0;
    run.ended = GetExitCodeProcess(process.hProcess, &code) && code != STILL_ACTIVE &&
                std::chrono::steady_clock::now() <= deadline;
    run.exitCode = code;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return run;
}

}  // namespace quorva::test
