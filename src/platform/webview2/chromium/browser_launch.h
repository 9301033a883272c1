// Which browser runs and with what command line.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorva::platform::chromium {

// The page the browser opens first. Interception is not on yet then, so it must not be a
// network address; the host's first Navigate follows once it is. about:blank, as the web
// view starts, belongs to no site, so the page's navigation takes over its renderer.
inline constexpr char START_URL[] = "about:blank";
// An app window cannot open on about:blank (Chromium opens a tabbed window instead).
inline constexpr char APP_START_URL[] = "data:text/html,<!doctype html><title></title>";

// The browser executable: in the folder `environmentFolder` names (WEBVIEW2_BROWSER_
// EXECUTABLE_FOLDER, as the vendor's runtime honours it), else in `callerFolder` (the
// factory's browserExecutableFolder), else at the usual places of Debian and others. A
// folder that is named but holds no browser gives nothing: it is not passed over for another.
std::optional<std::string> locateBrowser(
    std::optional<std::string> environmentFolder, std::optional<std::string> callerFolder,
    const std::function<bool(const std::string&)>& isExecutable);

struct BrowserLaunch {
    std::string executable;
    std::string userDataFolder;  // POSIX
    bool headless = true;
    bool runningAsRoot = false;       // Chromium's sandbox refuses root
    std::string additionalArguments;  // WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS
};

// argv, program first: the pipe transport on fds 3 and 4, the profile, quiet defaults,
// headless or an app window on the start page, then the additional words.
std::vector<std::string> browserArguments(const BrowserLaunch& launch);

// The browser's environment: `inherited` (NAME=value entries) with HOME and the XDG base
// folders moved to `home`, so that what Chromium keeps per user (crash reports, its NSS
// database, caches) lands in our data folder, not beside the user's own browser. X
// authority stays where the old HOME had it.
std::vector<std::string> browserEnvironment(const std::vector<std::string>& inherited,
                                            const std::string& home);

// Words separated by white space; no quoting, as the variable carries plain switches.
std::vector<std::string> splitWords(std::string_view text);

}  // namespace quorva::platform::chromium
