/*
 * Talks to a running browser over a WebSocket written by hand on a plain TCP socket. The
 * constructor finds the port, connects and does the HTTP upgrade; after that call sends a command
 * as a text frame and reads frames until the reply with its id arrives. Bytes that were read but
 * not yet used stay in one buffer, shared by the handshake and the frame reader. While it waits,
 * the reader also turns the GLib loop, because the loader in this same process may have to act
 * before the browser can answer.
 */
#include "chromium/host/devtools_client.h"

#include <arpa/inet.h>
#include <glib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>

#include "chromium/host/test_host.h"

namespace quorva::test {

namespace {

using nlohmann::json;

// A socket may take only part of the data, so the rest is sent in further rounds. MSG_NOSIGNAL
// turns a closed connection into an error here instead of a SIGPIPE that would end the test
// process.
void writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t written = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (written <= 0) throw std::runtime_error("devtools socket write failed");
        done += static_cast<std::size_t>(written);
    }
}

}  // namespace

DevToolsClient::DevToolsClient(const std::filesystem::path& profile) {
    const auto portFile = profile / "DevToolsActivePort";
    // The browser writes this file once its port is open, so the GLib loop runs until it appears.
    // It holds the port and then the path for the WebSocket.
    if (!TestHost::runUntil([&] { return std::filesystem::exists(portFile); }))
        throw std::runtime_error("no DevToolsActivePort");
    std::ifstream in(portFile);
    int port = 0;
    std::string path;
    in >> port >> path;
    socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot connect to the DevTools port");
    writeAll(
        socket,
        "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
            "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    while (buffered.find("\r\n\r\n") == std::string::npos) {
        char chunk[4096];
        const ssize_t got = recv(socket, chunk, sizeof chunk, 0);
        if (got <= 0) throw std::runtime_error("no WebSocket handshake");
        buffered.append(chunk, static_cast<std::size_t>(got));
    }
    if (buffered.rfind("HTTP/1.1 101", 0) != 0)
        throw std::runtime_error("WebSocket refused: " + buffered);
    // Removes the headers alone: bytes behind the blank line already belong to the first frame.
    buffered.erase(0, buffered.find("\r\n\r\n") + 4);
}

DevToolsClient::~DevToolsClient() {
    if (socket >= 0) ::close(socket);
}

void DevToolsClient::sendFrame(const std::string& text) {
    std::string frame;
    frame.push_back(static_cast<char>(0x81));  // final text frame
    const std::size_t size = text.size();
    // The length takes one of three forms. A text of 300 bytes uses the second: 0xFE (mask bit and
    // 126), then 0x01 and 0x2C.
    if (size < 126) {
        frame.push_back(static_cast<char>(0x80 | size));
    } else if (size < 65536) {
        frame.push_back(static_cast<char>(0x80 | 126));
        frame.push_back(static_cast<char>(size >> 8));
        frame.push_back(static_cast<char>(size & 0xFF));
    } else {
        frame.push_back(static_cast<char>(0x80 | 127));
        for (int shift = 56; shift >= 0; shift -= 8)
            frame.push_back(static_cast<char>((size >> shift) & 0xFF));
    }
    // WebSocket requires a client to mask its frames. The four bytes travel in the frame, and the
    // server applies the same XOR to get the text back.
    const char mask[4] = {0x12, 0x34, 0x56, 0x78};
    frame.append(mask, 4);
    for (std::size_t i = 0; i < size; ++i)
        frame.push_back(static_cast<char>(text[i] ^ mask[i % 4]));
    writeAll(socket, frame);
}

std::string DevToolsClient::receiveFrame() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string message;
    for (;;) {
        // A whole frame in the buffer?
        if (buffered.size() >= 2) {
            const auto byte = [&](std::size_t i) {
                return static_cast<unsigned char>(buffered[i]);
            };
            std::size_t header = 2;
            std::uint64_t length = byte(1) & 0x7F;
            // The values 126 and 127 say that the real length follows in two or eight bytes. If
            // those have not arrived, the length becomes ~0, which marks the frame as incomplete
            // and leads on to reading more.
            if (length == 126) {
                header = 4;
                length = buffered.size() >= 4 ? (byte(2) << 8 | byte(3)) : ~0ull;
            } else if (length == 127) {
                header = 10;
                length = 0;
                if (buffered.size() >= 10)
                    for (int i = 2; i < 10; ++i)
                        length = length << 8 | byte(static_cast<std::size_t>(i));
                else
                    length = ~0ull;
            }
            if (length != ~0ull && buffered.size() >= header + length) {
                const bool final = byte(0) & 0x80;
                const int opcode = byte(0) & 0x0F;
                message.append(buffered, header, length);
                buffered.erase(0, header + length);
                if (opcode == 8) throw std::runtime_error("DevTools socket closed");
                // A message may be spread over several frames; their contents gather in message
                // until one has the final bit.
                if (final && (opcode == 1 || opcode == 0)) return message;
                continue;
            }
        }
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("DevTools reply timed out");
        // Let the loader run while the browser works on the answer.
        for (int i = 0; i < 50 && g_main_context_iteration(nullptr, FALSE); ++i) {
        }
        // Waits 5 ms at most, so that the loop above soon gets its turn again. The limit of 50
        // rounds there does the same for the socket when the loop stays busy.
        pollfd ready{socket, POLLIN, 0};
        if (poll(&ready, 1, 5) > 0) {
            char chunk[1 << 16];
            const ssize_t got = recv(socket, chunk, sizeof chunk, 0);
            if (got <= 0) throw std::runtime_error("DevTools socket ended");
            buffered.append(chunk, static_cast<std::size_t>(got));
        }
    }
}

void DevToolsClient::send(const std::string& method, const json& params,
                          const std::string& sessionId) {
    json command = {{"id", nextId++}, {"method", method}, {"params", params}};
    // Without a session id the command goes to the browser itself and not to an attached page.
    if (!sessionId.empty()) command["sessionId"] = sessionId;
    sendFrame(command.dump());
}

json DevToolsClient::call(const std::string& method, const json& params,
                          const std::string& sessionId) {
    // Taken before send, which uses this number and moves nextId on.
    const long id = nextId;
    send(method, params, sessionId);
    for (;;) {
        const json message = json::parse(receiveFrame());
        // Passes over events, which have no id and so count as 0, a number never sent as ids begin
        // at 1. Replies to commands from send are passed over in the same way.
        if (message.value("id", 0L) != id) continue;
        if (message.contains("error"))
            throw std::runtime_error(method + ": " + message["error"].dump());
        return message.value("result", json::object());
    }
}

std::string DevToolsClient::attachToPage(const std::string& prefix) {
    const json targets = call("Target.getTargets");
    for (const json& target : targets["targetInfos"]) {
        // With flatten, messages for the page use this same connection and are marked with the
        // returned session id, which is how send addresses them.
        if (target.value("type", "") == "page" && target.value("url", "").rfind(prefix, 0) == 0)
            return call("Target.attachToTarget",
                        {{"targetId", target["targetId"]}, {"flatten", true}})["sessionId"];
    }
    throw std::runtime_error("no page at " + prefix);
}

}  // namespace quorva::test
