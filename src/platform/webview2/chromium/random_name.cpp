/*
 * Fills a buffer from getrandom and writes each byte as two hex digits, high half first: 16 bytes
 * give 32 characters.
 */
#include "platform/webview2/chromium/random_name.h"

#include <sys/random.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace quorva::platform::chromium {

std::string randomHex(std::size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    std::size_t filled = 0;
    // getrandom may deliver less than asked, so each pass requests the remainder; an interrupted
    // call is repeated.
    while (filled < bytes) {
        const ssize_t got = getrandom(raw.data() + filled, bytes - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("no random source");
        }
        filled += static_cast<std::size_t>(got);
    }
    static constexpr char HEX[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes * 2);
    for (unsigned char byte : raw) {
        text.push_back(HEX[byte >> 4]);
        text.push_back(HEX[byte & 0xF]);
    }
    return text;
}

}  // namespace quorva::platform::chromium
