// A second DevTools client over the browser's WebSocket (the browser runs with
// --remote-debugging-port=0 through WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS, as the end-to-end
// harness does): the tests do through it what a person or the system would, such as picking
// a file, pressing a key or crashing the renderer. While it waits, the GLib loop runs, so
// the loader keeps answering the browser.
#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace quorva::test {

class DevToolsClient {
public:
    // Connects through the profile's DevToolsActivePort file.
    explicit DevToolsClient(const std::filesystem::path& profile);
    ~DevToolsClient();
    DevToolsClient(const DevToolsClient&) = delete;
    DevToolsClient& operator=(const DevToolsClient&) = delete;

    // The command's result; throws on a protocol error or after 10 s.
    nlohmann::json call(const std::string& method,
                        const nlohmann::json& params = nlohmann::json::object(),
                        const std::string& sessionId = {});
    // Attaches to the first page showing a URL that starts with `prefix`; its session id.
    std::string attachToPage(const std::string& prefix);
    // Sends without waiting for the answer (a renderer crash never answers).
    void send(const std::string& method, const nlohmann::json& params,
              const std::string& sessionId);

private:
    void sendFrame(const std::string& text);
    std::string receiveFrame();

    int socket = -1;
    long nextId = 1;
    std::string buffered;
};

}  // namespace quorva::test
