/*
 * Builds the routing context afresh for each request, so a new document or changed settings count
 * from the next request on; remote images stay off when their setting is missing.
 */
#include "actions/resource_serving.h"

#include "actions/app_state.h"

namespace quorva {

ResourceAnswer answerResourceRequest(const ResourceRequest& request) {
    return routeRequest(request, {
                                     .assetsDir = app.assetsDir,
                                     .assetsRoot = app.assetsRoot,
                                     .document = currentDocument(),
                                     .imageBudget = app.imageBudget,
                                     .allowRemoteImages = boolSetting("allowRemoteImages", false),
                                     .settings = app.settings,
                                 });
}

}  // namespace quorva
