// The wire form of --remote-debugging-pipe: JSON messages, each ended by a NUL byte.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorva::platform::chromium {

// Chromium drops the whole connection, without a word, when one message reaches 100 MiB.
inline constexpr std::size_t MAX_MESSAGE_BYTES = 100u * 1024 * 1024 - 1;  // before the NUL

// Cuts the incoming byte stream into messages.
class FrameSplitter {
public:
    // Appends bytes and moves every completed message into `out`.
    void feed(std::string_view bytes, std::vector<std::string>& out);
    // Bytes of an unfinished message.
    std::size_t pending() const { return partial.size(); }

private:
    std::string partial;
};

// Chromium writes an unpaired surrogate of a page string as a lone \uD8xx escape, which a
// strict JSON parser refuses; this makes each such escape \uFFFD so the message parses.
std::string repairLoneSurrogateEscapes(std::string_view json);

}  // namespace quorva::platform::chromium
