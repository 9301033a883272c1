// The process: its identity, its executable, its arguments and the user's folders.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quorva::platform {

// Called once from main() before anything else reads the command line.
void setCommandLine(int argc, char** argv);

// CommandLineToArgvW(GetCommandLineW()): element 0 is the program. An absolute POSIX path
// arrives in Windows form; relative arguments are handed over unchanged.
std::vector<std::u16string> commandLineArguments();

// GetModuleFileNameW(NULL): the executable's path in Windows form.
std::u16string moduleFileName();

// SHGetKnownFolderPath(FOLDERID_LocalAppData): false when there is none to be had.
bool localAppDataFolder(std::u16string& folder);

std::uint32_t currentProcessId();

}  // namespace quorva::platform
