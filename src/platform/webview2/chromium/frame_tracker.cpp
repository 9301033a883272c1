/*
 * Keeps two maps up to date from browser events: frame id to URL, and context id to the frame and
 * kind of world it belongs to. Lookups join them, going from a context to its frame id and from
 * there to the URL or to the host's isolated world. The maps change independently, so a context
 * may name a frame with no known URL, and the lookups then answer with an empty value.
 */
#include "platform/webview2/chromium/frame_tracker.h"

#include "platform/webview2/chromium/json_fields.h"

namespace quorva::platform::chromium {

void FrameTracker::frameNavigated(const nlohmann::json& frame) {
    const std::string id = stringField(frame, "id");
    // A context without auxData has an empty frame id, so a URL stored under an empty key would be
    // taken for its own.
    if (id.empty()) return;
    // The fragment comes as a separate field: "/list" and "#top" are stored as "/list#top".
    frameUrls[id] = stringField(frame, "url") + stringField(frame, "urlFragment");
}

void FrameTracker::navigatedWithinDocument(const std::string& frameId, const std::string& url) {
    if (!frameId.empty()) frameUrls[frameId] = url;
}

void FrameTracker::frameDetached(const std::string& frameId) {
    // The main frame keeps its last URL. Contexts of a detached frame stay until their own destroy
    // event.
    if (frameId != mainFrameId) frameUrls.erase(frameId);
}

void FrameTracker::contextCreated(const nlohmann::json& context) {
    const auto id = context.find("id");
    if (id == context.end() || !id->is_number_integer()) return;
    Context entry;
    if (const auto aux = context.find("auxData"); aux != context.end() && aux->is_object()) {
        entry.frameId = stringField(*aux, "frameId");
        const auto isDefault = aux->find("isDefault");
        entry.isDefault =
            isDefault != aux->end() && isDefault->is_boolean() && isDefault->get<bool>();
    }
    // The default world is ruled out first, so a page's main world is not taken for the host's
    // even if it bears the same name.
    entry.isolated = !entry.isDefault && stringField(context, "name") == worldName;
    contexts[id->get<int>()] = std::move(entry);
}

void FrameTracker::contextDestroyed(int contextId) { contexts.erase(contextId); }

void FrameTracker::contextsCleared() { contexts.clear(); }

const std::string& FrameTracker::topUrl() const {
    // The function returns a reference, so the empty answer needs an object that outlives the
    // call.
    static const std::string none;
    const auto found = frameUrls.find(mainFrameId);
    return found != frameUrls.end() ? found->second : none;
}

std::string FrameTracker::urlOfContext(int contextId) const {
    const auto context = contexts.find(contextId);
    if (context == contexts.end()) return {};
    const auto frame = frameUrls.find(context->second.frameId);
    return frame != frameUrls.end() ? frame->second : std::string();
}

bool FrameTracker::isTopMainWorld(int contextId) const {
    const auto context = contexts.find(contextId);
    return context != contexts.end() && context->second.isDefault &&
           context->second.frameId == mainFrameId;
}

std::optional<int> FrameTracker::isolatedWorldOf(const std::string& frameId) const {
    // The newest one: a document's replacement is created before the old one is destroyed.
    std::optional<int> newest;
    // The map is walked in ascending id order, so the last match is the highest id: with 4 and 7
    // in one frame, the result is 7.
    for (const auto& [id, context] : contexts)
        if (context.isolated && context.frameId == frameId) newest = id;
    return newest;
}

std::optional<int> FrameTracker::isolatedWorldBeside(int contextId) const {
    const auto context = contexts.find(contextId);
    if (context == contexts.end()) return std::nullopt;
    return isolatedWorldOf(context->second.frameId);
}

std::optional<int> FrameTracker::topIsolatedWorld() const { return isolatedWorldOf(mainFrameId); }

}  // namespace quorva::platform::chromium
