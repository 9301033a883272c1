// A small host for the real browser loader: it loads libWebView2Loader.so from the app
// folder, creates a window, drives the WebView2 interfaces from the GLib loop, answers the
// page's requests from a table and records every event. Used by the integration tests and
// the benchmark.
#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/webview2/WebView2.h"
#include "platform/window.h"

namespace quorva::test {

inline constexpr char16_t APP[] = u"https://app.kestrune.invalid/";

struct Route {
    int status = 200;
    std::u16string reason = u"OK";
    std::u16string headers = u"Content-Type: text/html; charset=utf-8\r\n";
    std::string body;
};

struct SeenRequest {
    std::u16string uri;
    std::u16string method;
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT context;
    std::optional<std::u16string> origin;     // the Origin header, looked up as "origin"
    std::optional<std::u16string> userAgent;  // looked up as "USER-AGENT"
};

struct SeenMessage {
    std::u16string source;
    std::u16string json;
    std::vector<std::optional<std::u16string>> files;  // nothing for an entry that is no file
};

struct SeenKey {
    COREWEBVIEW2_KEY_EVENT_KIND kind;
    UINT virtualKey;
};

class TestHost {
public:
    // The loader, loaded once for the test program.
    static CreateCoreWebView2EnvironmentWithOptionsFunction factory();

    TestHost();
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    // The factory's own result (a failure means no completion comes).
    HRESULT callFactory(const std::filesystem::path& profile);
    // Runs the loop until the environment completion came; its HRESULT.
    HRESULT waitForEnvironment();
    // Factory, environment, controller and the host's configuration, then Navigate to
    // `start`; false when any step failed.
    bool start(const std::filesystem::path& profile,
               const std::u16string& start = std::u16string(APP) + u"index.html");

    // Runs the GLib loop until `done` or the timeout; returns `done()`.
    static bool runUntil(const std::function<bool()>& done,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10));
    static void runFor(std::chrono::milliseconds duration);

    // ExecuteScript, waited for: the result JSON, nothing on failure.
    std::optional<std::u16string> execute(const std::u16string& script);
    HRESULT post(const std::u16string& json);
    // The next message whose JSON contains `needle`, waited for.
    std::optional<SeenMessage> waitForMessage(
        const std::u16string& needle, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    std::u16string source();
    void close();

    // What the host answers: the exact URI (query and fragment included) or nothing (the
    // request goes on to the network).
    std::map<std::u16string, Route> routes;
    // Top-level navigation is allowed when true; frames when `allowFrames`.
    std::function<bool(const std::u16string&)> allowNavigation = [](const std::u16string&) {
        return true;
    };
    bool allowFrames = false;

    std::vector<SeenRequest> requests;
    std::vector<SeenMessage> messages;
    std::vector<std::u16string> navigations;
    std::vector<std::u16string> frameNavigations;
    std::vector<SeenKey> keys;
    std::vector<platform::Message> windowMessages;
    int newWindows = 0;
    int downloads = 0;
    int processFailures = 0;
    bool environmentDone = false;
    HRESULT environmentResult = S_OK;

    platform::Window* window = nullptr;
    ICoreWebView2Environment* environment = nullptr;
    ICoreWebView2Controller* controller = nullptr;
    ICoreWebView2* webView = nullptr;
    // The browser's own profile, below the folder given to the factory; asked once the
    // browser runs (a child that has not yet started the browser has no profile to show).
    std::filesystem::path profile() const;

private:
    std::filesystem::path folder;
    void configure();
    HRESULT answer(ICoreWebView2WebResourceRequestedEventArgs* args);
};

// A folder of its own under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::filesystem::path& path() const { return folder; }

private:
    std::filesystem::path folder;
};

std::u16string toUtf16(const std::string& text);
std::string toUtf8(const std::u16string& text);

}  // namespace quorva::test
