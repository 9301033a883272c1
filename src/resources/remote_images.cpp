/*
 * Decides whether a request to a foreign site may go out, by kind, scheme, address form and then
 * site.
 */
#include "resources/remote_images.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "document/paths.h"
#include "platform/encoding/text_encoding.h"
#include "resources/external_url.h"

namespace quorva {

namespace {

bool isListedSite(const std::u16string& host, const nlohmann::json& settings) {
    if (!settings.is_object()) return false;
    const auto sites = settings.find(REMOTE_IMAGE_SITES);
    if (sites == settings.end() || !sites->is_array()) return false;
    const std::u16string name = toLowerCase(host);
    for (const nlohmann::json& site : *sites) {
        // A bad entry is skipped, so it does not disable the sites listed after it.
        if (!site.is_string()) continue;
        const std::u16string listed = toWide(site.get_ref<const std::string&>(), CP_UTF8, MB_ERR_INVALID_CHARS);
        if (!listed.empty() && toLowerCase(listed) == name) return true;
    }
    return false;
}

}  // namespace

bool remoteImageAllowed(const std::u16string& uri, bool isImage, bool everySite, const nlohmann::json& settings) {
    // This is what keeps plain http out, since allowedExternalHost accepts it too.
    if (!isImage || !toLowerCase(uri).starts_with(u"https://")) return false;
    const std::optional<std::u16string> host = allowedExternalHost(uri);
    // The global switch replaces the site list, not the address test: an address with a user name
    // stays refused.
    return host && (everySite || isListedSite(*host, settings));
}

}  // namespace quorva
