// The browser's pipe: the byte stream cut into messages, fed in pieces whose sizes come
// from the first byte, and the repair of lone surrogate escapes in each message.
#include "fuzz_input.h"
#include "platform/webview2/chromium/cdp_framing.h"

using namespace quorva;
using namespace quorva::platform::chromium;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = data[0] % 64 + 1;
    const std::string_view stream = fuzz::bytesOf(data + 1, size - 1);
    FrameSplitter splitter;
    std::vector<std::string> messages;
    for (std::size_t at = 0; at < stream.size(); at += piece) splitter.feed(stream.substr(at, piece), messages);

    std::string joined;
    for (const std::string& message : messages) {
        joined += message;
        joined += '\0';
        repairLoneSurrogateEscapes(message);
    }
    fuzz::require(joined.size() + splitter.pending() == stream.size());
    fuzz::require(stream.starts_with(joined));
    return 0;
}
