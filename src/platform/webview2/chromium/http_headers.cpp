/*
 * Splits the host's header text into name and value pairs, and drops a bad line without giving up
 * the rest. The text becomes UTF-8 first, so the checks that follow look at bytes. Names must be
 * made of token characters, while values and reason phrases are only searched for control
 * characters.
 */
#include "platform/webview2/chromium/http_headers.h"

#include "platform/encoding/text_encoding.h"

namespace quorva::platform::chromium {

namespace {

bool isTokenCharacter(char c) {
    if (c >= '0' && c <= '9') return true;
    // Setting bit 0x20 folds upper case onto lower: 'A' (0x41) becomes 'a' (0x61), while '@'
    // (0x40) becomes 0x60, just below the range.
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool hasControlCharacter(std::string_view text) {
    for (char c : text) {
        // Where char is signed, a UTF-8 byte from 0x80 up would be negative and count as a control
        // character without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7F) return true;
    }
    return false;
}

}  // namespace

std::vector<HttpHeader> parseHeaderBlock(std::u16string_view block) {
    const std::string text = toUtf8(block);
    std::vector<HttpHeader> headers;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        // For a last line without LF this is size + 1, which ends the loop.
        start = end + 1;
        // Only one CR is taken off; another one would remain in the value and cause the line to be
        // dropped.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The first colon splits, so "Host: a:80" keeps "a:80" as its value.
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) continue;
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = trimmed(line.substr(colon + 1));
        bool validName = true;
        for (char c : name) validName = validName && isTokenCharacter(c);
        if (!validName || hasControlCharacter(value)) continue;
        headers.push_back({std::string(name), std::string(value)});
    }
    return headers;
}

bool isValidReasonPhrase(std::string_view phrase) { return !hasControlCharacter(phrase); }

}  // namespace quorva::platform::chromium
