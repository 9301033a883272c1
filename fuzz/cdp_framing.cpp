// The browser's pipe: the byte stream cut into envelopes, fed in pieces whose sizes come
// from the first byte, and each envelope decoded; what decodes encodes again to itself.
#include "fuzz_input.h"
#include "platform/webview2/chromium/cdp_cbor.h"
#include "platform/webview2/chromium/cdp_framing.h"

using namespace quorva;
using namespace quorva::platform::chromium;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = data[0] % 64 + 1;
    const std::string_view stream = fuzz::bytesOf(data + 1, size - 1);
    FrameSplitter splitter;
    std::vector<std::string> messages;
    bool whole = true;
    for (std::size_t at = 0; at < stream.size() && whole; at += piece)
        whole = splitter.feed(stream.substr(at, piece), messages);

    std::string joined;
    for (const std::string& message : messages) {
        joined += message;
        const nlohmann::json decoded = decodeMessage(message);
        if (decoded.is_discarded()) continue;
        fuzz::require(decoded.is_object());
        // One level deeper than it came, so it may pass the depth limit.
        const nlohmann::json again = decodeMessage(encodeCommand(1, "M", "", decoded));
        if (!again.is_discarded()) fuzz::require(again["params"] == decoded);
    }
    fuzz::require(stream.starts_with(joined));
    if (whole) fuzz::require(joined.size() + splitter.pending() == stream.size());
    return 0;
}
