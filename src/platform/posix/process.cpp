/*
 * Gives the host its arguments, executable path, data folder and process id on POSIX, with
 * absolute paths translated to Windows form through the shared drive map. setCommandLine stores
 * the raw bytes and commandLineArguments converts them afresh at each call, so calling it first
 * yields an empty list.
 */
#include "platform/process.h"

#include <cstdlib>

#include <glib.h>
#include <unistd.h>

#include "platform/posix/drive_map.h"
#include "platform/posix/links.h"
#include "platform/posix/unicode.h"

namespace quorva::platform {
namespace {

std::vector<std::string>& storedArguments() {
    static std::vector<std::string> arguments;
    return arguments;
}

// Arguments are bytes; what is not UTF-8 becomes U+FFFD, as a wrong code page would on
// Windows, and the host then refuses the path.
std::u16string argumentText(const std::string& argument) {
    // Only a leading slash marks a path: "/home/a" goes to the drive map, while "notes.txt", or a
    // path the map cannot express, takes the plain conversion below.
    if (!argument.empty() && argument.front() == '/') {
        if (auto windows = posix::driveMap().toWindows(argument)) return std::move(*windows);
    }
    gchar* valid = g_utf8_make_valid(argument.data(), static_cast<gssize>(argument.size()));
    std::u16string text = posix::toUtf16(valid).value_or(std::u16string());
    g_free(valid);
    return text;
}

}  // namespace

void setCommandLine(int argc, char** argv) {
    auto& arguments = storedArguments();
    arguments.clear();
    for (int i = 0; i < argc && argv[i]; ++i) arguments.emplace_back(argv[i]);
}

std::vector<std::u16string> commandLineArguments() {
    std::vector<std::u16string> result;
    for (const std::string& argument : storedArguments()) result.push_back(argumentText(argument));
    return result;
}

std::u16string moduleFileName() {
    const auto executable = posix::readSymbolicLink("/proc/self/exe");
    if (!executable) return {};
    return posix::driveMap().toWindows(*executable).value_or(std::u16string());
}

bool localAppDataFolder(std::u16string& folder) {
    std::string base;
    // A relative XDG_DATA_HOME counts as unset, so HOME is tried next; HOME=/home/u gives
    // /home/u/.local/share.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && dataHome[0] == '/') {
        base = dataHome;
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        base = std::string(home) + "/.local/share";
    } else {
        return false;
    }
    auto windows = posix::driveMap().toWindows(base);
    // On failure folder keeps whatever the caller had in it.
    if (!windows) return false;
    folder = std::move(*windows);
    return true;
}

std::uint32_t currentProcessId() { return static_cast<std::uint32_t>(::getpid()); }

}  // namespace quorva::platform
