// What the page's script sends through the binding: messages (in pieces, some with files),
// acknowledgements of host messages, and notices of keys, mouse buttons and the window.
#pragma once
#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/webview2/WebView2.h"
#include "platform/webview2/chromium/message_assembler.h"
#include "platform/webview2/chromium/web_message_args.h"

namespace quorva::platform::chromium {

class BrowserSession;

struct KeyNotice {
    COREWEBVIEW2_KEY_EVENT_KIND kind;
    UINT virtualKey;
    bool operator==(const KeyNotice&) const = default;
};

// "a" + d|u + s|n + decimal virtual key (the binding's accelerator notice); nothing when
// malformed.
std::optional<KeyNotice> parseKeyNotice(std::string_view payload);

class MessageInbox {
public:
    // Above the host's own 40 MiB limit, so that the host is the one that refuses.
    static constexpr std::size_t MAX_MESSAGE_BYTES = 48u << 20;

    explicit MessageInbox(BrowserSession& session)
        : session(session), assembler(MAX_MESSAGE_BYTES) {}

    void onBindingCalled(const nlohmann::json& params);
    // The context's unfinished message goes with it.
    void forget(int contextId) { assembler.forget(contextId); }
    void clear() { assembler.clear(); }
    // Raises the messages at the head of the queue that are complete.
    void deliverReady();

private:
    struct Incoming {
        std::u16string source;
        std::string json;
        AdditionalFiles files;
        bool ready = false;
    };
    void receive(int contextId, std::string json, std::optional<std::string> objectsId);
    void collectFiles(int contextId, const std::string& objectsId,
                      std::shared_ptr<Incoming> message);
    void onNotice(int contextId, std::string_view payload);

    BrowserSession& session;
    MessageAssembler assembler;
    // Messages in the order the page sent them; one still collecting its files holds back
    // those after it.
    std::deque<std::shared_ptr<Incoming>> queue;
};

}  // namespace quorva::platform::chromium
