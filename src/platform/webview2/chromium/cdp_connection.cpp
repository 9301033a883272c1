/*
 * Carries commands out and replies and events in over two non-blocking pipes, driven by the loop.
 * A command is encoded, queued and written as far as the pipe takes it, and a watch sends the
 * rest; its reply handler waits in a map under the command's id. Incoming bytes are cut into
 * envelopes, decoded and routed: an integer id leads to a waiting handler, a method name to the
 * subscribers of that session. A failure in either direction ends in the same shutdown, which
 * answers the handlers still waiting with "closed".
 */
#include "platform/webview2/chromium/cdp_connection.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/webview2/chromium/quiet_write.h"

namespace quorva::platform::chromium {

namespace {

// Size of the reused read buffer, 1 MiB, so the budget below is spent after 16 full reads.
constexpr std::size_t READ_SIZE = 1 << 20;
// Per wake-up, so a flood from the browser leaves the loop time for the host.
constexpr std::size_t READ_BUDGET = 16 << 20;

void makeNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Room for a served file to go in a few writes rather than one a wake-up per 64 KiB; where
// the system allows less, the pipe keeps the size it has.
constexpr int PIPE_BYTES = 1 << 20;

}  // namespace

// The watch is set up here and not in the constructor, because a weak pointer needs a shared_ptr
// that already owns the object. Holding it weakly means that watching the pipe does not keep the
// connection alive.
std::shared_ptr<CdpConnection> CdpConnection::open(int toBrowser, int fromBrowser) {
    std::shared_ptr<CdpConnection> connection(new CdpConnection(toBrowser, fromBrowser));
    std::weak_ptr<CdpConnection> weak = connection;
    connection->readWatch =
        watchFd(fromBrowser, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), [weak](GIOCondition) {
            auto self = weak.lock();
            return self && self->readSome();
        });
    return connection;
}

CdpConnection::CdpConnection(int toBrowser, int fromBrowser)
    : toBrowser(toBrowser), fromBrowser(fromBrowser) {
    makeNonBlocking(toBrowser);
    makeNonBlocking(fromBrowser);
    fcntl(toBrowser, F_SETPIPE_SZ, PIPE_BYTES);
}

CdpConnection::~CdpConnection() {
    // close() leaves -1 behind, so a descriptor it has closed is not closed again here.
    if (toBrowser >= 0) ::close(toBrowser);
    if (fromBrowser >= 0) ::close(fromBrowser);
}

void CdpConnection::send(std::string_view method, const nlohmann::json& params,
                         std::string_view sessionId, ReplyHandler onReply,
                         std::chrono::milliseconds timeout) {
    sendCommand(method, params, {}, sessionId, std::move(onReply), timeout);
}

void CdpConnection::sendWithBinary(std::string_view method, const nlohmann::json& params,
                                   BinaryBody binary, ReplyHandler onReply,
                                   std::chrono::milliseconds timeout) {
    sendCommand(method, params, std::move(binary), {}, std::move(onReply), timeout);
}

void CdpConnection::sendCommand(std::string_view method, const nlohmann::json& params,
                                BinaryBody binary, std::string_view sessionId,
                                ReplyHandler onReply, std::chrono::milliseconds timeout) {
    // Refusals go through the loop too, so a caller's handler does not run inside its own send
    // call. The task holds just the handler and a string literal, and so does not depend on the
    // connection.
    const auto refuse = [&](const char* why) {
        if (onReply)
            runSoon([onReply = std::move(onReply), why] { onReply(CdpReply{false, why, {}}); });
    };
    if (!open_) return refuse("closed");
    const long id = nextId++;
    // An oversized body is refused before anything is encoded around it; the second check below
    // counts head and tail as well.
    if (binary.bytes.size() > MAX_MESSAGE_BYTES) return refuse("too large");
    Outgoing command;
    if (binary.key.empty()) {
        command.head = encodeCommand(id, method, sessionId, params);
    } else {
        auto [head, tail] =
            encodeCommandAround(id, method, sessionId, params, binary.key, binary.bytes.size());
        command = {std::move(head), std::move(binary), std::move(tail)};
    }
    if (command.head.size() + command.binary.bytes.size() + command.tail.size() >
        MAX_MESSAGE_BYTES)
        return refuse("too large");
    // Registered before the first write: if that write fails, close() finds the handler here and
    // answers it. A command without a handler gets no entry, and its reply is dropped on arrival.
    if (onReply) {
        pending.emplace(id,
                        Pending{std::move(onReply), std::chrono::steady_clock::now() + timeout});
        // One sweep serves all waiting commands and ends when none is left; the next command with
        // a handler starts it again. A timeout is noticed at a sweep, so it may come somewhat
        // after its deadline.
        if (!timeoutSweep.active()) {
            std::weak_ptr<CdpConnection> weak = weak_from_this();
            timeoutSweep = runEvery(250, [weak] {
                auto self = weak.lock();
                if (!self) return false;
                self->expireOverdue();
                return !self->pending.empty();
            });
        }
    }
    // With commands already queued, a write watch is waiting for room and will reach this one in
    // turn. Only an empty queue needs a push.
    const bool idle = outgoing.empty();
    outgoing.push_back(std::move(command));
    if (idle) startWriting();
}

void CdpConnection::startWriting() {
    if (!writeSome()) return;
    if (!outgoing.empty() && !writeWatch.active()) {
        std::weak_ptr<CdpConnection> weak = weak_from_this();
        writeWatch =
            watchFd(toBrowser, GIOCondition(G_IO_OUT | G_IO_ERR | G_IO_HUP), [weak](GIOCondition) {
                auto self = weak.lock();
                // Ends the watch once the queue is drained, since a pipe with room is always ready
                // and would wake the loop without pause.
                return self && self->writeSome() && !self->outgoing.empty();
            });
    }
}

// False once the connection failed.
bool CdpConnection::writeSome() {
    while (open_ && !outgoing.empty()) {
        const Outgoing& front = outgoing.front();
        const auto binary = front.binary.bytes;
        // The part the offset is in, and what is left of it.
        std::string_view part = front.head;
        // The offset counts across head, data and tail as if they were one string. With sizes 10,
        // 5 and 3, offset 12 is byte 2 of the data and offset 15 is byte 0 of the tail; without
        // data the step falls straight through to the tail.
        std::size_t at = outgoingOffset;
        if (at >= part.size()) {
            at -= part.size();
            part = {reinterpret_cast<const char*>(binary.data()), binary.size()};
            if (at >= part.size()) {
                at -= part.size();
                part = front.tail;
            }
        }
        const ssize_t written =
            writeWithoutSigpipe(toBrowser, part.data() + at, part.size() - at);
        if (written < 0) {
            if (errno == EINTR) continue;
            // A full pipe is no failure: the offset stays where it is and the next wake-up resumes
            // there.
            if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
            fail();
            return false;
        }
        outgoingOffset += static_cast<std::size_t>(written);
        if (outgoingOffset == front.head.size() + binary.size() + front.tail.size()) {
            outgoing.pop_front();
            outgoingOffset = 0;
        }
    }
    return open_;
}

// False once the connection ended.
bool CdpConnection::readSome() {
    // Handlers run inside this call and may drop the last outside reference, so the object has to
    // be held until the end.
    auto keepAlive = shared_from_this();
    if (buffer.empty()) buffer.resize(READ_SIZE);
    std::size_t budget = READ_BUDGET;
    std::vector<std::string> messages;
    while (open_ && budget > 0) {
        const ssize_t got = read(fromBrowser, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) break;
            fail();
            return false;
        }
        if (got == 0) {
            fail();
            return false;
        }
        // Clamped, because the last read may bring more than what is left of the budget and an
        // unsigned subtraction would wrap.
        budget -= std::min<std::size_t>(budget, static_cast<std::size_t>(got));
        const bool whole =
            splitter.feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)), messages);
        // Envelopes completed ahead of a break in the stream are still delivered before the
        // connection fails.
        for (std::string& message : messages) {
            if (!open_) return false;
            dispatch(message);
        }
        messages.clear();
        if (!whole) {  // no way to find the next message: as good as a closed pipe
            fail();
            return false;
        }
    }
    return open_;
}

void CdpConnection::dispatch(std::string& bytes) {
    nlohmann::json message = decodeMessage(bytes);
    if (!message.is_object()) return;
    // Frees the raw envelope before handlers run, so a big message is not held in both forms.
    bytes = std::string();
    if (const auto id = message.find("id"); id != message.end() && id->is_number_integer()) {
        const auto found = pending.find(id->get<long>());
        if (found == pending.end()) return;
        // Taken out of the map before the handler runs, as the handler may send commands and
        // change the map. A reply that comes after its timeout finds no entry and is ignored.
        Pending entry = std::move(found->second);
        pending.erase(found);
        CdpReply reply;
        if (const auto error = message.find("error"); error != message.end()) {
            reply.error =
                error->is_object() ? error->value("message", std::string("error")) : "error";
        } else {
            reply.ok = true;
            if (const auto result = message.find("result"); result != message.end())
                reply.result = std::move(*result);
        }
        finish(std::move(entry), std::move(reply));
        return;
    }
    const auto method = message.find("method");
    if (method == message.end() || !method->is_string()) return;
    const auto found = subscriptions.find(method->get_ref<const std::string&>());
    if (found == subscriptions.end()) return;
    std::string sessionId;
    if (const auto session = message.find("sessionId");
        session != message.end() && session->is_string())
        sessionId = session->get<std::string>();
    static const nlohmann::json EMPTY = nlohmann::json::object();
    const auto params = message.find("params");
    const nlohmann::json& parameters = params != message.end() ? *params : EMPTY;
    // A handler may subscribe or unsubscribe: walk a copy.
    const std::vector<Subscription> handlers = found->second;
    for (const Subscription& subscription : handlers) {
        // An earlier handler may have closed the connection; the rest then get nothing more.
        if (!open_) return;
        if (subscription.sessionId == sessionId) subscription.handler(parameters, sessionId);
    }
}

void CdpConnection::finish(Pending entry, CdpReply reply) {
    if (entry.onReply) entry.onReply(reply);
}

void CdpConnection::expireOverdue() {
    const auto now = std::chrono::steady_clock::now();
    std::vector<Pending> overdue;
    // Overdue entries are collected first and answered after the walk, because a handler that
    // sends or closes would change the map under the iterator.
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->second.deadline <= now) {
            overdue.push_back(std::move(it->second));
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& entry : overdue) finish(std::move(entry), CdpReply{false, "timeout", {}});
}

int CdpConnection::subscribe(std::string method, std::string sessionId, EventHandler handler) {
    const int id = nextSubscription++;
    subscriptions[std::move(method)].push_back({id, std::move(sessionId), std::move(handler)});
    return id;
}

void CdpConnection::unsubscribe(int subscription) {
    for (auto& [method, list] : subscriptions)
        std::erase_if(list, [&](const Subscription& s) { return s.id == subscription; });
}

// The path for an end the host did not ask for: only here is the closed handler scheduled, while a
// direct close() stays silent. close() comes first, so the "closed" replies are queued ahead of
// it.
void CdpConnection::fail() {
    if (!open_) return;
    close();
    if (auto handler = std::move(closedHandler)) runSoon(std::move(handler));
}

void CdpConnection::close() {
    if (!open_) return;
    // Set first, so a second call does nothing and the read, write and dispatch loops further up
    // the stack stop at their next check.
    open_ = false;
    // The watches go before the descriptors are closed, since the system may give the same numbers
    // to other files at once.
    readWatch.remove();
    writeWatch.remove();
    timeoutSweep.remove();
    ::close(toBrowser);
    ::close(fromBrowser);
    toBrowser = fromBrowser = -1;
    // Also lets go of the owners that kept unsent binary data in place.
    outgoing.clear();
    std::map<long, Pending> orphans;
    orphans.swap(pending);
    for (auto& [id, entry] : orphans)
        if (entry.onReply)
            runSoon([onReply = std::move(entry.onReply)] {
                onReply(CdpReply{false, "closed", {}});
            });
    subscriptions.clear();
}

}  // namespace quorva::platform::chromium
