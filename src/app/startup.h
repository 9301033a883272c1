// The program's entry point and its last word.
#pragma once
#include <string>

namespace quorva {

// Decides the folders, loads the settings, shows the window, starts the web view, runs the
// message loop and tears down. Returns the process exit code.
int wWinMain(int showCommand);

// The canonical final path of an application folder, creating its last level when it is
// missing; empty on any failure or when it is not on a local drive.
std::u16string ensureDirectory(const std::u16string& path);

}  // namespace quorva
