/*
 * Answers a web request from the assets folder, the document's folder or its snapshot, or lets it
 * pass to the network. routeRequest first sorts by origin, then checks method and context, and
 * last cuts the address down to a path for serveSnapshot or serveFile. What fails a check ends in
 * a refusal with a short text body. The image budget in the served content is shared by successive
 * requests, so the answer to one can depend on those before it.
 */
#include "resources/request_routing.h"

#include <string_view>

#include "document/file_access.h"
#include "document/paths.h"
#include "document/relative_links.h"
#include "platform/encoding/text_encoding.h"
#include "resources/mime_types.h"
#include "resources/origins.h"
#include "resources/remote_images.h"

namespace quorva {

namespace {

// The cap for one file, 32 MiB; for document images the remaining budget can lower it further.
constexpr std::uint32_t MAX_SERVED_FILE_BYTES = 33'554'432;

enum class Origin { None, App, Document };

ResourceAnswer refusal(int status, std::string_view body) {
    return {.status = status, .contentType = u"text/plain", .body = std::string(body)};
}

// A script of the page fetching from the document origin says so with its Origin header.
bool comesFromPage(const ResourceRequest& request) {
    // The header is fetched on demand, and just for script requests; a request without it does not
    // count as the page's.
    if (request.context != RequestContext::Script || !request.originHeader) return false;
    const std::optional<std::u16string> origin = request.originHeader();
    return origin && *origin == originName(APP_ORIGIN);
}

ResourceAnswer serveSnapshot(const DocumentRecord& document, std::u16string_view path) {
    // Relies on the caller having matched the prefix. What remains is id, slash, key:
    // "7/img/a.png" looks up "img/a.png" in the snapshot with id "7".
    path.remove_prefix(std::u16string_view(SNAPSHOT_PREFIX).size());
    const std::size_t slash = path.find(u'/');
    const snapshot::Resource* resource = nullptr;
    if (slash != path.npos) {
        const std::string id = toUtf8(path.substr(0, slash));
        const std::u16string key = normalizeRelativePath(std::u16string(path.substr(slash + 1)));
        // An empty key, like a missing slash, leaves the resource null and ends in the 404 below.
        if (!key.empty()) resource = document.snapshot.find(id, key);
    }
    if (!resource) return refusal(404, "Image is not in the loaded snapshot");
    return {.status = 200, .contentType = resource->contentType, .body = resource->bytes};
}

ResourceAnswer serveFile(const ServedContent& content, Origin origin, std::u16string path) {
    const bool fromApp = origin == Origin::App;
    // The bare app origin stands for its index page.
    if (fromApp && path.empty()) path = u"index.html";
    const std::u16string relative = relativeLinkPath(path);
    const std::u16string& base = fromApp ? content.assetsDir : content.document.folder;
    const std::u16string& root = fromApp ? content.assetsRoot : content.document.resolvedFolder;
    // Without a root there is nothing to confine the file to, so nothing is opened.
    if (!relative.empty() && !root.empty()) {
        const std::u16string file = fullPath(base + u"\\" + relative);
        // Document files must be images, so an HTML file beside the document is not served. The
        // type is settled before the budget is asked, so a refused extension costs no read.
        const std::u16string type = mimeTypeForPath(file, !fromApp);
        if (!type.empty()) {
            std::uint64_t limit = MAX_SERVED_FILE_BYTES;
            if (!fromApp) {
                const auto allowed = content.imageBudget.nextLimit(MAX_SERVED_FILE_BYTES);
                // 429: this document asked for more than one showing of it may read.
                if (!allowed) return refusal(429, "Image budget exceeded");
                // After 60,000,000 bytes, 7,108,864 of the 67,108,864 remain, and that becomes the
                // limit instead of 33,554,432.
                limit = *allowed;
            }
            // Only a path whose links were seen to stay below the root is opened; the
            // root as required directory still checks what the open really reached.
            const std::u16string inside = resolveInside(root, relative);
            std::string bytes;
            const bool read = !inside.empty() &&
                              readWholeFile(inside, static_cast<std::uint32_t>(limit), bytes, nullptr, root);
            // Also reached when the path did not resolve inside the root, so such a request uses
            // up one read as well.
            if (!fromApp) content.imageBudget.charge(read ? bytes.size() : 0);
            if (read) return {.status = 200, .contentType = type, .body = std::move(bytes), .fromAppOrigin = fromApp};
        }
    }
    return refusal(404, "Resource unavailable");
}

}  // namespace

ResourceAnswer routeRequest(const ResourceRequest& request, const ServedContent& content) {
    const std::u16string& uri = request.uri;
    const Origin origin = uri.starts_with(APP_ORIGIN)        ? Origin::App
                          : uri.starts_with(DOCUMENT_ORIGIN) ? Origin::Document
                                                             : Origin::None;
    // Foreign addresses are settled here, before the method and context checks, which therefore
    // apply to the two private origins.
    if (origin == Origin::None) {
        const bool isImage = request.context == RequestContext::Image;
        if (remoteImageAllowed(uri, isImage, content.allowRemoteImages, content.settings))
            return {.passesThrough = true};
        return refusal(403, "Network request blocked");
    }
    const bool fromPage = origin == Origin::Document && comesFromPage(request);
    if (request.method != u"GET") return refusal(403, "Blocked");
    // The document origin serves image loads and the page's own scripts; a frame or a navigation
    // to it is refused.
    if (origin == Origin::Document && request.context != RequestContext::Image && !fromPage)
        return refusal(403, "Blocked");

    std::u16string_view path(uri);
    path.remove_prefix(std::u16string_view(origin == Origin::App ? APP_ORIGIN : DOCUMENT_ORIGIN).size());
    // Query and fragment are no part of the file name: "img/a.png?v=2" becomes "img/a.png". With
    // neither present, the whole path stays.
    path = path.substr(0, path.find_first_of(u"#?"));

    // Must precede the WSL test, which would otherwise refuse the snapshot addresses that WSL
    // documents depend on.
    if (origin == Origin::Document && path.starts_with(SNAPSHOT_PREFIX)) return serveSnapshot(content.document, path);
    if (origin == Origin::Document && content.document.isWsl)
        return refusal(404, "A versioned WSL snapshot URL is required");
    return serveFile(content, origin, std::u16string(path));
}

}  // namespace quorva
