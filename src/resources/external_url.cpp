#include "resources/external_url.h"

#include <optional>
#include <string_view>

#include "platform/encoding/ascii_case.h"

namespace quorva {

namespace {

constexpr std::size_t MAX_EXTERNAL_URL_UNITS = 8192;

struct UrlParts {
    std::u16string_view hostName;
    std::u16string_view userName;
    std::u16string_view password;
};

bool isHttpScheme(std::u16string_view scheme) {
    for (const std::u16string_view known : {u"http", u"https"}) {
        if (scheme.size() == known.size() && startsWithIgnoringAsciiCase(scheme, known)) return true;
    }
    return false;
}

// Empty (the scheme's default) or a decimal number up to 65535.
bool isValidPort(std::u16string_view port) {
    unsigned value = 0;
    for (const char16_t unit : port) {
        if (unit < u'0' || unit > u'9') return false;
        value = value * 10 + (unit - u'0');
        if (value > 65535) return false;
    }
    return true;
}

// The components WinHttpCrackUrl(url, 0, 0, ...) reports, or nothing where it fails. It
// knows only the schemes http and https (any letter case) and needs "//" and something
// after it. Where its exact answer is not documented this errs on the side of refusing:
// - the last "@" before the first "/" ends the user information, so "https://host?a@b"
//   carries a user name; the host ends at the first "/", "?" or "#" after it;
// - a port is digits only, at most 65535; an empty port means the default;
// - an IPv6 host is bracketed, not empty, and followed by nothing or a port.
std::optional<UrlParts> crackUrl(std::u16string_view url) {
    const std::size_t colon = url.find(u':');
    if (colon == url.npos || !isHttpScheme(url.substr(0, colon))) return std::nullopt;
    std::u16string_view rest = url.substr(colon + 1);
    if (!rest.starts_with(u"//") || rest.size() == 2) return std::nullopt;
    rest.remove_prefix(2);

    UrlParts parts;
    if (const std::size_t at = rest.substr(0, rest.find(u'/')).rfind(u'@'); at != rest.npos) {
        const std::u16string_view userInfo = rest.substr(0, at);
        const std::size_t separator = userInfo.find(u':');
        parts.userName = userInfo.substr(0, separator);
        if (separator != userInfo.npos) parts.password = userInfo.substr(separator + 1);
        rest.remove_prefix(at + 1);
    }
    const std::u16string_view authority = rest.substr(0, rest.find_first_of(u"/?#"));

    std::size_t hostEnd = authority.find(u':');
    if (authority.starts_with(u'[')) {
        const std::size_t close = authority.find(u']');
        if (close == authority.npos || close == 1) return std::nullopt;
        hostEnd = close + 1;
        if (hostEnd < authority.size() && authority[hostEnd] != u':') return std::nullopt;
    }
    parts.hostName = authority.substr(0, hostEnd);
    if (hostEnd < authority.size() && !isValidPort(authority.substr(hostEnd + 1))) return std::nullopt;
    return parts;
}

// Beyond CR, LF and NUL: no other control character, no space and no quotation mark. None
// belongs in an address as written, and each could split or smuggle arguments on the way
// to the browser's command line.
bool hasUnsafeUnit(std::u16string_view url) {
    for (const char16_t unit : url) {
        if (unit <= u' ' || unit == 0x7F || unit == u'"') return true;
    }
    return false;
}

}  // namespace

bool isAllowedExternalUrl(const std::u16string& url) { return allowedExternalHost(url).has_value(); }

std::optional<std::u16string> allowedExternalHost(const std::u16string& url) {
    if (url.empty() || url.size() > MAX_EXTERNAL_URL_UNITS) return std::nullopt;
    if (hasUnsafeUnit(url)) return std::nullopt;
    const std::optional<UrlParts> parts = crackUrl(url);
    if (!parts || parts->hostName.empty() || !parts->userName.empty() || !parts->password.empty()) return std::nullopt;
    return std::u16string(parts->hostName);
}

}  // namespace quorva
