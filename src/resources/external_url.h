// Which web addresses may leave the viewer for the user's browser: the page's "external"
// request and remote images both pass through this test.
#pragma once
#include <optional>
#include <string>

namespace quorva {

// An http or https address with a host and no user name or password, 1 to 8,192 units,
// parseable the way WinHttpCrackUrl parses, with no control character, space or quotation
// mark.
bool isAllowedExternalUrl(const std::u16string& url);

// The host name of an address isAllowedExternalUrl accepts, as written; nothing otherwise.
std::optional<std::u16string> allowedExternalHost(const std::u16string& url);

}  // namespace quorva
