// Host text made safe for the page. JSON from the host is never evaluated as a JavaScript
// object literal (a "__proto__" key would set the prototype there); it travels as a string
// that the page hands to JSON.parse.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace quorva::platform::chromium {

// A double-quoted JavaScript string literal holding exactly `text`: quotes, backslashes,
// control characters, U+2028, U+2029 and unpaired surrogates escaped, the rest as UTF-8.
std::string jsStringLiteral(std::u16string_view text);

// JSON text as UTF-8, handed to `sink` in pieces through one small buffer (megabytes of
// fresh memory cost more than the conversion). An unpaired surrogate can stand only inside a
// JSON string, where its \uXXXX escape means the same; so it becomes that escape and
// JSON.parse sees the same value. False as soon as `sink` fails.
bool writeJsonTextAsUtf8(std::u16string_view json,
                         const std::function<bool(std::string_view)>& sink);

}  // namespace quorva::platform::chromium
