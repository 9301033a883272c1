// A DevTools protocol client over the two pipes of --remote-debugging-pipe, driven by the
// UI loop: writes never block, replies and events arrive from the loop in wire order.
#pragma once
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/webview2/chromium/cdp_cbor.h"
#include "platform/webview2/chromium/cdp_framing.h"
#include "platform/webview2/chromium/main_loop.h"

namespace quorva::platform::chromium {

// Binary data for a command's params under `key`, written to the pipe from where it lies;
// `owner` keeps it there until then.
struct BinaryBody {
    std::string_view key;
    std::span<const std::uint8_t> bytes;
    std::shared_ptr<const void> owner;
};

struct CdpReply {
    bool ok = false;
    std::string error;      // the protocol's error message, "timeout" or "closed"
    nlohmann::json result;  // the result object when ok
};

class CdpConnection : public std::enable_shared_from_this<CdpConnection> {
public:
    using ReplyHandler = std::function<void(const CdpReply&)>;
    using EventHandler =
        std::function<void(const nlohmann::json& params, const std::string& sessionId)>;

    static constexpr std::chrono::milliseconds DEFAULT_TIMEOUT{30000};

    // Takes both descriptors (made non-blocking here) and starts reading.
    static std::shared_ptr<CdpConnection> open(int toBrowser, int fromBrowser);
    ~CdpConnection();

    // Sends a command. The reply handler, if any, runs from the loop: with the result, the
    // browser's error, "timeout" once `timeout` has passed, or "closed" when the connection
    // ends first. A command too big for the pipe is not sent; it gets "too large".
    void send(std::string_view method, const nlohmann::json& params,
              std::string_view sessionId = {}, ReplyHandler onReply = {},
              std::chrono::milliseconds timeout = DEFAULT_TIMEOUT);
    // The same with binary data added to `params`.
    void sendWithBinary(std::string_view method, const nlohmann::json& params,
                        BinaryBody binary, ReplyHandler onReply,
                        std::chrono::milliseconds timeout = DEFAULT_TIMEOUT);

    // `handler` gets every event `method` of that session ("" is the browser's own).
    int subscribe(std::string method, std::string sessionId, EventHandler handler);
    void unsubscribe(int subscription);

    // Called once, from the loop, when the browser's end of the pipe closes or fails.
    void onClosed(std::function<void()> handler) { closedHandler = std::move(handler); }

    // Stops reading and writing and closes both pipes; pending replies get "closed".
    void close();
    bool isOpen() const { return open_; }

private:
    CdpConnection(int toBrowser, int fromBrowser);

    struct Pending {
        ReplyHandler onReply;
        std::chrono::steady_clock::time_point deadline;
    };
    struct Subscription {
        int id;
        std::string sessionId;
        EventHandler handler;
    };

    // A command on its way: `head`, then the binary data, if any, then `tail`.
    struct Outgoing {
        std::string head;
        BinaryBody binary;
        std::string tail;
    };

    void sendCommand(std::string_view method, const nlohmann::json& params, BinaryBody binary,
                     std::string_view sessionId, ReplyHandler onReply,
                     std::chrono::milliseconds timeout);
    void startWriting();
    bool writeSome();
    bool readSome();
    void dispatch(std::string& bytes);
    void fail();
    void expireOverdue();
    void finish(Pending pending, CdpReply reply);

    int toBrowser;
    int fromBrowser;
    bool open_ = true;
    long nextId = 1;
    int nextSubscription = 1;
    std::deque<Outgoing> outgoing;
    std::size_t outgoingOffset = 0;
    FrameSplitter splitter;
    std::vector<char> buffer;
    std::map<long, Pending> pending;
    std::map<std::string, std::vector<Subscription>, std::less<>> subscriptions;
    std::function<void()> closedHandler;
    LoopSource readWatch;
    LoopSource writeWatch;
    LoopSource timeoutSweep;
};

}  // namespace quorva::platform::chromium
