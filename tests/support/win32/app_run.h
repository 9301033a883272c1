// Runs a copy of the program under Win32 and answers its message boxes the way a person
// would, recording what they said.
#pragma once
#include <chrono>
#include <string>
#include <vector>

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

// Starts `executable` with no arguments and presses OK in every box it shows until it ends.
AppRun runAndAnswer(const std::u16string& executable, std::chrono::seconds allowed = std::chrono::seconds(60));

}  // namespace quorva::test
