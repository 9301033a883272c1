// What the page session reports about its frames and execution contexts: which frame sent a
// binding call, the URL each frame shows, and the contexts the host talks to.
#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace quorva::platform::chromium {

class FrameTracker {
public:
    FrameTracker(std::string mainFrameId, std::string isolatedWorldName)
        : mainFrameId(std::move(mainFrameId)), worldName(std::move(isolatedWorldName)) {}

    // Page.frameNavigated's frame, Page.navigatedWithinDocument, Page.frameDetached.
    void frameNavigated(const nlohmann::json& frame);
    void navigatedWithinDocument(const std::string& frameId, const std::string& url);
    void frameDetached(const std::string& frameId);
    // Runtime.executionContextCreated's context, ...Destroyed, ...sCleared.
    void contextCreated(const nlohmann::json& context);
    void contextDestroyed(int contextId);
    void contextsCleared();

    // The URL (with fragment) the top frame shows; empty before anything committed.
    const std::string& topUrl() const;
    // The URL of the frame a context belongs to; empty when it is not known.
    std::string urlOfContext(int contextId) const;
    // The context is the main world of the top frame.
    bool isTopMainWorld(int contextId) const;
    // The host's isolated world in the frame of that context, or in the top frame.
    std::optional<int> isolatedWorldBeside(int contextId) const;
    std::optional<int> topIsolatedWorld() const;

    const std::string& mainFrame() const { return mainFrameId; }

private:
    struct Context {
        std::string frameId;
        bool isolated = false;  // the host's world, not a page's
        bool isDefault = false;
    };
    std::optional<int> isolatedWorldOf(const std::string& frameId) const;

    std::string mainFrameId;
    std::string worldName;
    std::map<std::string, std::string> frameUrls;
    std::map<int, Context> contexts;
};

}  // namespace quorva::platform::chromium
