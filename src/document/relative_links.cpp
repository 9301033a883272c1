/*
 * Reduces link text from a page to a relative path in three stages, each calling the one before:
 * percent-decoding, refusal of unsuitable forms, and reduction to clean components. Decoding comes
 * first, so "%2e%2e" is refused just like "..". An empty string means refusal at every stage.
 */
#include "document/relative_links.h"

#include <string_view>

#include "document/paths.h"
#include "platform/encoding/text_encoding.h"

namespace quorva {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// eachComponent passes on no empty component, so back() is defined.
bool hasAcceptableComponents(std::u16string_view path) {
    return eachComponent(path, [](std::u16string_view component) {
        return component != u".." && component.back() != u'.' && component.back() != u' ';
    });
}

}  // namespace

std::u16string percentDecode(const std::u16string& text) {
    // Works on bytes because several escapes may form one character: "%C3%A9" decodes to a single
    // "é".
    const std::string bytes = toUtf8(text);
    std::string decoded;
    decoded.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '%') {
            decoded += bytes[i];
            continue;
        }
        // Both digits must exist: "%41" passes, "%4" does not.
        if (i + 2 >= bytes.size()) return {};
        const int high = hexValue(bytes[i + 1]);
        const int low = hexValue(bytes[i + 2]);
        if (high < 0 || low < 0 || (high == 0 && low == 0)) return {};
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return toWide(decoded, CP_UTF8, MB_ERR_INVALID_CHARS);
}

std::u16string relativeLinkPath(const std::u16string& text) {
    std::u16string path = percentDecode(text);
    if (path.empty() || path.front() == u'/' || path.front() == u'\\') return {};
    // The explicit length keeps the NUL in the set; it catches an unescaped NUL, which
    // percentDecode lets through.
    if (path.find_first_of(std::u16string_view(u":?\0", 3)) != path.npos) return {};
    for (char16_t& unit : path) {
        if (unit == u'/') unit = u'\\';
    }
    // "a/../b" is refused too, although it would stay below the folder.
    if (!hasAcceptableComponents(path)) return {};
    return path;
}

// The share root only carries the path through classifyPath and is dropped again: "./a//b.png"
// gives a\b.png.
std::u16string normalizeRelativePath(const std::u16string& text) {
    const std::u16string relative = relativeLinkPath(text);
    if (relative.empty()) return {};
    // The component rules of WSL paths, which test no reserved device names.
    return classifyPath(u"\\\\wsl$\\resource\\" + relative).relative;
}

}  // namespace quorva
