// Which requests outside the two private origins may go on to the network: https images
// only, from any site once the user allowed remote images, otherwise from the sites they
// allowed one by one.
#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace quorva {

// The settings member listing the allowed sites: an array of host names.
inline constexpr const char* REMOTE_IMAGE_SITES = "remoteImageSites";

// `isImage`: the request loads an image. `everySite`: the global switch. A site is the
// exact host name of the address, compared after lowercasing, so allowing example.org
// lets neither img.example.org nor example.org.evil.com through.
bool remoteImageAllowed(const std::u16string& uri, bool isImage, bool everySite, const nlohmann::json& settings);

}  // namespace quorva
