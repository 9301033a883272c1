// Every request of the web view is decided here: the two private origins are answered from
// the assets folder, the document's folder or its snapshot, everything else is refused
// unless the user allowed remote images, everywhere or from their site.
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "document/document_record.h"
#include "resources/image_budget.h"

namespace quorva {

// What loads: an image, a script's fetch or XMLHttpRequest, or anything else.
enum class RequestContext { Image, Script, Other };

struct ResourceRequest {
    std::u16string uri;
    std::u16string method;
    RequestContext context = RequestContext::Other;
    // The Origin header, asked for only when the answer depends on it.
    std::function<std::optional<std::u16string>()> originHeader;
};

// A response to set, or nothing set at all: the request goes on to the network.
struct ResourceAnswer {
    bool passesThrough = false;
    int status = 0;
    std::u16string contentType = {};
    std::string body = {};
    bool fromAppOrigin = false;  // a file of the page bundle, with the page's headers
};

// What the answers are taken from. A local document's images are charged to `imageBudget`.
struct ServedContent {
    const std::u16string& assetsDir;
    const std::u16string& assetsRoot;  // the assets folder's real location; empty serves nothing
    const DocumentRecord& document;
    ImageBudget& imageBudget;
    bool allowRemoteImages;
    const nlohmann::json& settings;
};

ResourceAnswer routeRequest(const ResourceRequest& request, const ServedContent& content);

}  // namespace quorva
