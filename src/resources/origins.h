// The two private https origins the host answers itself. Neither host name exists on any
// network (.invalid is reserved for that), so a request the host does not answer fails.
#pragma once
#include <string>
#include <string_view>

namespace quorva {

// Serves the page bundle from the assets folder.
inline constexpr char16_t APP_ORIGIN[] = u"https://app.kestrune.invalid/";
// Serves the images of the current document.
inline constexpr char16_t DOCUMENT_ORIGIN[] = u"https://doc.kestrune.invalid/";

inline constexpr char16_t SNAPSHOT_PREFIX[] = u"__snapshot__:/";

// The base URL of a WSL document's images: served from its snapshot with that id.
inline std::u16string snapshotBaseUrl(std::u16string_view id) {
    return std::u16string(DOCUMENT_ORIGIN) + SNAPSHOT_PREFIX + std::u16string(id) + u"/";
}

// An origin as the Origin request header and the response headers write it: no final "/".
constexpr std::u16string_view originName(std::u16string_view origin) {
    return origin.substr(0, origin.size() - 1);
}

}  // namespace quorva
