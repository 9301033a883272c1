// The grammar of JSON text, checked before a message goes to the page, so that text the
// page could not parse is refused at once instead of vanishing there.
#pragma once
#include <string_view>

namespace quorva::platform::chromium {

// One JSON value between optional white space (RFC 8259), as JSON.parse accepts it: any
// nesting depth, and unpaired surrogates inside strings (a JavaScript string holds them).
bool isJsonText(std::u16string_view text);

}  // namespace quorva::platform::chromium
