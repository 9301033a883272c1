// Runs the built kestrune binary from a copy of the app folder, with no display, and
// reports how it ended and what it wrote to standard error.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorva::test {

struct AppRun {
    int exitCode = -1;        // -1 when it did not exit by itself
    std::string standardError;
    bool timedOut = false;
};

struct AppLaunch {
    std::filesystem::path executable;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;      // NAME=value, on top of a display-less base
    std::optional<unsigned> userId;            // run as this user (needs root)
    int timeoutSeconds = 20;
};

AppRun runApp(const AppLaunch& launch);

// Copies build/app (executable, browser loader, assets, samples) into `folder`.
std::filesystem::path copyAppFolder(const std::filesystem::path& folder);

}  // namespace quorva::test
