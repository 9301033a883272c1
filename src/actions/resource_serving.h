// Answers the web view's requests from what the application holds now.
#pragma once
#include "resources/request_routing.h"

namespace quorva {

// Routes the request over the assets, the current document, its image budget and the
// remote image settings.
ResourceAnswer answerResourceRequest(const ResourceRequest& request);

}  // namespace quorva
