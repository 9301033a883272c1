/*
 * Checks what has to be settled before a Chromium process can start: which executable to run, its
 * command line and its environment. The functions are called with plain values, and the search
 * gets its file check as a callback, so no browser has to be installed. The expected values hold
 * rules that callers depend on, such as the executable being the first word and the start page the
 * last.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/webview2/chromium/browser_launch.h"

namespace quorva::platform::chromium {
namespace {

// Compares whole words, so a switch with a value attached does not count as the bare switch.
bool has(const std::vector<std::string>& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// A folder from the environment wins over one from the caller, and the built-in places count only
// when neither is named. With the environment at /empty and the caller at /opt/chrome the answer
// is nothing, although /opt/chrome/chromium is in the set.
TEST(LocateBrowser, TakesTheFirstNamedPlaceAndNeverFallsBackFromIt) {
    const std::set<std::string> present = {"/opt/chrome/chromium", "/usr/lib/chromium/chromium",
                                           "/usr/bin/chromium"};
    const auto exists = [&](const std::string& path) { return present.contains(path); };
    using Folder = std::optional<std::string>;
    const struct {
        Folder environment;
        Folder caller;
        std::optional<std::string> found;
    } cases[] = {
        {"/opt/chrome", "/elsewhere", "/opt/chrome/chromium"},
        {"/opt/chrome/", std::nullopt, "/opt/chrome/chromium"},
        {"/empty", "/opt/chrome", std::nullopt},  // named but empty: no fallback
        {std::nullopt, "/opt/chrome", "/opt/chrome/chromium"},
        {std::nullopt, "/empty", std::nullopt},
        {std::nullopt, std::nullopt, "/usr/lib/chromium/chromium"},
    };
    for (const auto& c : cases) EXPECT_EQ(locateBrowser(c.environment, c.caller, exists), c.found);
    // Only the /usr/bin path exists here, so it is found, while the last row above shows that
    // /usr/lib/chromium comes first when both exist.
    EXPECT_EQ(locateBrowser(std::nullopt, std::nullopt,
                            [](const std::string& path) { return path == "/usr/bin/chromium"; }),
              "/usr/bin/chromium");
    EXPECT_EQ(locateBrowser(std::nullopt, std::nullopt, [](const std::string&) { return false; }),
              std::nullopt);
}

TEST(BrowserArguments, HeadlessOrAnAppWindowOnTheStartPage) {
    BrowserLaunch launch{"/usr/lib/chromium/chromium", "/home/u/.local/share/Quorvane/WebView2",
                         true, false, ""};
    auto headless = browserArguments(launch);
    EXPECT_EQ(headless.front(), launch.executable);
    EXPECT_EQ(headless.back(), START_URL);
    for (const char* word :
         {"--remote-debugging-pipe=cbor", "--user-data-dir=/home/u/.local/share/Quorvane/WebView2",
          "--headless", "--disable-gpu", "--no-first-run", "--password-store=basic",
          "--disable-features=Translate,MediaRouter,WebUIOmniboxPopup,WebUIOmniboxFullPopup,WebUIOmniboxAimPopup",
          "--disable-extensions"})
        EXPECT_TRUE(has(headless, word)) << word;
    EXPECT_FALSE(has(headless, "--no-sandbox"));
    EXPECT_FALSE(has(headless, "--test-type"));

    launch.headless = false;
    launch.runningAsRoot = true;
    auto headed = browserArguments(launch);
    EXPECT_FALSE(has(headed, "--headless"));
    EXPECT_FALSE(has(headed, "--disable-gpu"));
    // Chromium refuses to run as root with its sandbox on, so root needs this word, while the
    // ordinary user above must not get it.
    EXPECT_TRUE(has(headed, "--no-sandbox"));
    EXPECT_TRUE(has(headed, "--test-type"));  // else a warning bar covers the document
    EXPECT_EQ(headed.back(), std::string("--app=") + APP_START_URL);
}

TEST(BrowserArguments, AppendsTheAdditionalWords) {
    BrowserLaunch launch{"/b/chromium", "/p", true, false,
                         "  --remote-debugging-port=0\t--lang=ja \n"};
    const auto arguments = browserArguments(launch);
    const auto port = std::find(arguments.begin(), arguments.end(), "--remote-debugging-port=0");
    // Stops the test if the word is missing, because the next line reads the element after it.
    ASSERT_NE(port, arguments.end());
    EXPECT_EQ(*(port + 1), "--lang=ja");
    EXPECT_EQ(arguments.back(), START_URL);  // still last: the start page stays ours
    EXPECT_EQ(splitWords(""), std::vector<std::string>{});
    EXPECT_EQ(splitWords(" a  b\tc\n"), (std::vector<std::string>{"a", "b", "c"}));
}

// Variables are matched by their whole name: HOMEBREW begins with HOME but passes through. The
// moved ones are taken out of their old place and added at the end even if they were not set, as
// XDG_DATA_HOME shows. XAUTHORITY is built from the old HOME, /home/u, and not from the new one.
TEST(BrowserEnvironment, PerUserFoldersMoveIntoTheProfile) {
    const std::string home = "/d/WebView2/instance-1/browser-home";
    const auto environment = browserEnvironment(
        {"HOME=/home/u", "XDG_CONFIG_HOME=/home/u/.config", "XDG_CACHE_HOME=/c", "PATH=/usr/bin",
         "DISPLAY=:0", "XDG_RUNTIME_DIR=/run/user/1000", "HOMEBREW=x"},
        home);
    const std::vector<std::string> expected = {
        "PATH=/usr/bin",
        "DISPLAY=:0",
        "XDG_RUNTIME_DIR=/run/user/1000",
        "HOMEBREW=x",
        "XAUTHORITY=/home/u/.Xauthority",  // the display still lets us in
        "HOME=" + home,
        "XDG_CONFIG_HOME=" + home + "/.config",
        "XDG_CACHE_HOME=" + home + "/.cache",
        "XDG_DATA_HOME=" + home + "/.local/share",
        "XDG_STATE_HOME=" + home + "/.local/state",
    };
    EXPECT_EQ(environment, expected);
    // An XAUTHORITY that is already set keeps its value.
    EXPECT_TRUE(has(browserEnvironment({"XAUTHORITY=/run/xauth", "HOME=/h"}, home),
                    "XAUTHORITY=/run/xauth"));
    // Without a HOME there is no folder to build the path from, and an empty one would give
    // /.Xauthority.
    EXPECT_FALSE(has(browserEnvironment({}, home), "XAUTHORITY=/.Xauthority"));
}

}  // namespace
}  // namespace quorva::platform::chromium
