#include "platform/webview2/chromium/cdp_framing.h"

namespace quorva::platform::chromium {

void FrameSplitter::feed(std::string_view bytes, std::vector<std::string>& out) {
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\0');
        if (end == std::string_view::npos) {
            partial.append(bytes);
            return;
        }
        partial.append(bytes.substr(0, end));
        out.push_back(std::move(partial));
        partial = std::string();
        bytes.remove_prefix(end + 1);
    }
}

namespace {

// The UTF-16 unit of a \uXXXX escape whose backslash is at `at`, or -1.
long escapedUnit(std::string_view json, std::size_t at) {
    if (at + 6 > json.size() || json[at + 1] != 'u') return -1;
    long value = 0;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        const char c = json[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')
            digit = (c | 0x20) - 'a' + 10;
        else
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

bool isHigh(long unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLow(long unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string repairLoneSurrogateEscapes(std::string_view json) {
    std::string out;
    out.reserve(json.size());
    std::size_t i = 0;
    while (i < json.size()) {
        if (json[i] != '\\' || i + 1 >= json.size()) {
            out.push_back(json[i++]);
            continue;
        }
        const long unit = escapedUnit(json, i);
        if (unit < 0) {  // another escape: copy it whole, so "\\\\u" stays two characters
            out.append(json.substr(i, 2));
            i += 2;
            continue;
        }
        if (isHigh(unit) && isLow(escapedUnit(json, i + 6))) {
            out.append(json.substr(i, 12));
            i += 12;
        } else if (isHigh(unit) || isLow(unit)) {
            out.append("\\ufffd");
            i += 6;
        } else {
            out.append(json.substr(i, 6));
            i += 6;
        }
    }
    return out;
}

}  // namespace quorva::platform::chromium
