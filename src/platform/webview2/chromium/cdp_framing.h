// The wire form of --remote-debugging-pipe=cbor: one envelope after another, each
// D8 18 5A, a 32-bit big-endian length, and that many bytes.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorva::platform::chromium {

// The biggest command sent: in the JSON form Chromium dropped the whole connection, without
// a word, at 100 MiB; nothing the host sends comes near it.
inline constexpr std::size_t MAX_MESSAGE_BYTES = 100u * 1024 * 1024 - 1;
// The biggest envelope taken from the browser, which only a broken stream announces.
inline constexpr std::size_t MAX_INCOMING_BYTES = 256u * 1024 * 1024;

// Cuts the incoming byte stream into whole envelopes.
class FrameSplitter {
public:
    // Appends bytes and moves every completed envelope into `out`; false, and nothing more
    // from then on, once the stream is no longer a sequence of envelopes or announces one
    // bigger than the pipe may carry.
    bool feed(std::string_view bytes, std::vector<std::string>& out);
    // Bytes of an unfinished envelope.
    std::size_t pending() const { return partial.size(); }

private:
    std::string partial;
    bool broken = false;
};

}  // namespace quorva::platform::chromium
