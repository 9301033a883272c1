/*
 * Works out what starting the browser takes: the executable, its argv and its environment, all as
 * plain strings. No process is started here, and the file system is asked only through the
 * caller's isExecutable, so the results follow from the arguments alone. Extra command-line words
 * pass through splitWords and land between the built-in switches and the start page.
 */
#include "platform/webview2/chromium/browser_launch.h"

#include <algorithm>
#include <cctype>

namespace quorva::platform::chromium {

std::optional<std::string> locateBrowser(
    std::optional<std::string> environmentFolder, std::optional<std::string> callerFolder,
    const std::function<bool(const std::string&)>& isExecutable) {
    const auto inFolder = [&](const std::string& folder) -> std::optional<std::string> {
        std::string path = folder;
        // A trailing slash is not doubled: /opt/b and /opt/b/ both give /opt/b/chromium.
        if (path.empty() || path.back() != '/') path += '/';
        path += "chromium";
        if (isExecutable(path)) return path;
        return std::nullopt;
    };
    // Presence decides, not content: a value that is set but empty still counts as named and ends
    // the search here.
    if (environmentFolder) return inFolder(*environmentFolder);
    if (callerFolder) return inFolder(*callerFolder);
    for (const char* known :
         {"/usr/lib/chromium/chromium", "/usr/lib/chromium-browser/chromium-browser",
          "/usr/bin/chromium", "/usr/bin/chromium-browser"})
        if (isExecutable(known)) return std::string(known);
    return std::nullopt;
}

std::vector<std::string> splitWords(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        const std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        // White space at the end of the text leaves start at text.size() with no word to take;
        // without this test "a b " would give a third, empty word.
        if (i > start) words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

std::vector<std::string> browserEnvironment(const std::vector<std::string>& inherited,
                                            const std::string& home) {
    static constexpr std::string_view MOVED[] = {"HOME",          "XDG_CONFIG_HOME",
                                                 "XDG_CACHE_HOME", "XDG_DATA_HOME",
                                                 "XDG_STATE_HOME", "XAUTHORITY"};
    // For an entry without '=' find returns npos, so the whole entry counts as its name.
    const auto nameOf = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> environment;
    std::string oldHome, xauthority;
    for (const std::string& entry : inherited) {
        const std::string_view name = nameOf(entry);
        if (name == "HOME") oldHome = entry.substr(5);
        if (name == "XAUTHORITY") xauthority = entry.substr(11);
        // The old values are dropped, not just followed by new ones: with two entries of one name,
        // the reader's search order would decide which of them counts.
        if (std::find(std::begin(MOVED), std::end(MOVED), name) == std::end(MOVED))
            environment.push_back(entry);
    }
    // X clients fall back to .Xauthority in HOME, which is about to change, so the old place has
    // to be spelled out: HOME=/home/u without XAUTHORITY gives /home/u/.Xauthority. With neither
    // known, no XAUTHORITY entry is passed on.
    if (xauthority.empty() && !oldHome.empty()) xauthority = oldHome + "/.Xauthority";
    if (!xauthority.empty()) environment.push_back("XAUTHORITY=" + xauthority);
    environment.push_back("HOME=" + home);
    environment.push_back("XDG_CONFIG_HOME=" + home + "/.config");
    environment.push_back("XDG_CACHE_HOME=" + home + "/.cache");
    environment.push_back("XDG_DATA_HOME=" + home + "/.local/share");
    environment.push_back("XDG_STATE_HOME=" + home + "/.local/state");
    return environment;
}

std::vector<std::string> browserArguments(const BrowserLaunch& launch) {
    std::vector<std::string> arguments = {
        launch.executable,
        "--remote-debugging-pipe=cbor",
        "--user-data-dir=" + launch.userDataFolder,
        "--no-first-run",
        "--no-default-browser-check",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--disable-default-apps",
        "--disable-extensions",
        // The omnibox popup is a web page of Chromium's own, preloaded in a renderer of its
        // own at start: a second of CPU that the page's first screen waits behind, for an
        // address bar this window never shows.
        "--disable-features=Translate,MediaRouter,WebUIOmniboxPopup,WebUIOmniboxFullPopup,WebUIOmniboxAimPopup",
        "--password-store=basic",
    };
    if (launch.runningAsRoot) {
        // --test-type keeps Chromium from showing its "unsupported command-line flag" bar
        // about --no-sandbox over the document.
        arguments.emplace_back("--no-sandbox");
        arguments.emplace_back("--test-type");
    }
    if (launch.headless) {
        arguments.emplace_back("--headless");
        arguments.emplace_back("--disable-gpu");
    }
    for (std::string& word : splitWords(launch.additionalArguments))
        arguments.push_back(std::move(word));
    // Last, so an additional word cannot turn into the start URL's switch.
    if (launch.headless)
        arguments.emplace_back(START_URL);
    else
        arguments.emplace_back(std::string("--app=") + APP_START_URL);
    return arguments;
}

}  // namespace quorva::platform::chromium
