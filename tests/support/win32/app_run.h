// Runs a copy of the program under Win32 and answers its message boxes the way a person
// would, recording what they said.
#pragma once
#include <chrono>
#include <string>
#include <vector>

#include <windows.h>

namespace quorva::test {

struct SeenBox {
    std::u16string caption;
    std::u16string text;
    std::u16string ownerClass;  // the window class of its owner; empty without one
};

struct AppRun {
    bool started = false;
    bool ended = false;  // false: it was still running after the time allowed, and killed
    unsigned exitCode = 0;
    std::vector<SeenBox> boxes;
};

// The built program's folder, in the form the system opens.
std::u16string builtAppFolder();

// Starts `executable` with the arguments (a command line's tail) and presses the button
// `answer` (IDOK, IDYES, IDNO...) in every box it shows until it ends.
AppRun runAndAnswer(const std::u16string& executable, const std::u16string& arguments = u"",
                    int answer = IDOK, std::chrono::seconds allowed = std::chrono::seconds(60));

// A visible message box of that process (a dialog of the system's class #32770); null when
// none is shown.
HWND findMessageBox(DWORD processId);
SeenBox readMessageBox(HWND box);
void answerMessageBox(HWND box, int answer);

}  // namespace quorva::test
