/*
 * Rebuilds whole envelopes from a byte stream that may be split anywhere, even inside a length.
 * Bytes gather in one partial envelope that persists between calls: first the head, which gives
 * the size, then the rest.
 */
#include "platform/webview2/chromium/cdp_framing.h"

#include <algorithm>
#include <cstdint>

namespace quorva::platform::chromium {

namespace {

constexpr std::size_t HEAD_BYTES = 7;
constexpr std::string_view ENVELOPE_START("\xD8\x18\x5A", 3);

// The whole size of the envelope that starts `bytes` (at least HEAD_BYTES of them), or 0
// when they start none.
std::size_t envelopeSize(std::string_view bytes) {
    if (!bytes.starts_with(ENVELOPE_START)) return 0;
    std::size_t length = 0;
    // Big-endian: length bytes 00 00 01 02 give 258, so a whole size of 265. An empty envelope
    // gives 7, which keeps 0 free to mean "none".
    for (std::size_t i = 3; i < HEAD_BYTES; ++i)
        length = length << 8 | static_cast<std::uint8_t>(bytes[i]);
    if (length > MAX_INCOMING_BYTES) return 0;
    return HEAD_BYTES + length;
}

}  // namespace

bool FrameSplitter::feed(std::string_view bytes, std::vector<std::string>& out) {
    while (!broken && !bytes.empty()) {
        if (partial.size() < HEAD_BYTES) {
            const std::size_t take = std::min(HEAD_BYTES - partial.size(), bytes.size());
            partial.append(bytes.substr(0, take));
            bytes.remove_prefix(take);
            if (partial.size() < HEAD_BYTES) break;
            const std::size_t size = envelopeSize(partial);
            if (size == 0) {
                broken = true;
                partial = std::string();
                break;
            }
        }
        // Read again from the stored head, so a body spread over several calls needs no other
        // state.
        const std::size_t size = envelopeSize(partial);
        const std::size_t take = std::min(size - partial.size(), bytes.size());
        partial.append(bytes.substr(0, take));
        bytes.remove_prefix(take);
        if (partial.size() == size) {
            out.push_back(std::move(partial));
            // A moved-from string has unspecified content, so it is emptied explicitly for the
            // next head.
            partial = std::string();
        }
    }
    return !broken;
}

}  // namespace quorva::platform::chromium
