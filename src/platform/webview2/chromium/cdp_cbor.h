// The CBOR dialect of --remote-debugging-pipe=cbor. Every map and array sits in an
// envelope (D8 18 5A <u32 big-endian length>) around an indefinite-length map or array;
// text is UTF-8, an untagged byte string is UTF-16LE text, tag 22 on a byte string is
// binary data (what the JSON form carries as base64).
#pragma once
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace quorva::platform::chromium {

// A command with `size` bytes of binary data under `key` in its params: `head`, then the
// data, then `tail`. The command is encoded around the data, so a big body goes to the pipe
// from where it lies and is never copied.
struct CommandAround {
    std::string head;
    std::string tail;
};

// The bytes of a command. A binary value of `params` goes as binary data; text that is no
// valid UTF-8 has its damage replaced by U+FFFD, as the JSON form did.
std::string encodeCommand(long id, std::string_view method, std::string_view sessionId,
                          const nlohmann::json& params);
CommandAround encodeCommandAround(long id, std::string_view method, std::string_view sessionId,
                                  const nlohmann::json& params, std::string_view key,
                                  std::size_t size);

// A reply or event, given as one whole envelope; discarded when it is no well-formed value
// of the dialect. UTF-16 text comes back as UTF-8 with a lone surrogate as U+FFFD; binary
// data as a binary value.
nlohmann::json decodeMessage(std::string_view bytes);

}  // namespace quorva::platform::chromium
