// Every request the browser pauses (interception is on for all of them, from the start):
// top-level and frame documents first pass the navigation guards, then the host may answer
// any request that matches its filters; the rest go on to the network. Each paused request
// gets exactly one answer, whatever happens, or it would hang.
#pragma once
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace quorva::platform::chromium {

class BrowserSession;
class WebResourceResponse;

class RequestRouter {
public:
    explicit RequestRouter(BrowserSession& session) : session(session) {}

    void onRequestPaused(const nlohmann::json& params);
    // A page that is not ours (a popup on its way out): its documents are refused quietly.
    void addForeignFrame(std::string frameId) { foreignFrames.insert(std::move(frameId)); }

private:
    void route(const std::string& requestId, const nlohmann::json& params);
    void continueRequest(const std::string& requestId);
    // "Aborted" keeps the page as it was (no error page), unlike "BlockedByClient".
    void failRequest(const std::string& requestId, const char* reason);
    void fulfill(const std::string& requestId, const WebResourceResponse& response);

    BrowserSession& session;
    std::set<std::string> foreignFrames;
};

}  // namespace quorva::platform::chromium
