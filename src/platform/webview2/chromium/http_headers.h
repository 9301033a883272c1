// The header text of CreateWebResourceResponse and the reason phrase, checked before they
// reach the browser: it refuses a whole answer for one bad header, which would leave the
// request hanging.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace quorva::platform::chromium {

struct HttpHeader {
    std::string name;
    std::string value;
    bool operator==(const HttpHeader&) const = default;
};

// "Name: value" lines ended by CR LF (a lone LF is taken too). White space around the
// value is dropped. A line without a colon, with an empty name or a character no header
// name may hold, or with a control character in its value, is left out.
std::vector<HttpHeader> parseHeaderBlock(std::u16string_view block);

// A reason phrase the browser can put on a status line: printable, no line break.
bool isValidReasonPhrase(std::string_view phrase);

}  // namespace quorva::platform::chromium
