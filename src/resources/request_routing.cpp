#include "resources/request_routing.h"

#include <string_view>

#include "app/app_state.h"
#include "document/paths.h"
#include "document/relative_links.h"
#include "document/text_encoding.h"
#include "platform/webview2/WebView2.h"
#include "resources/mime_types.h"
#include "resources/origins.h"
#include "resources/remote_images.h"
#include "resources/resource_response.h"
#include "resources/snapshot.h"
#include "webview/com_ref.h"
#include "webview/com_string.h"

namespace quorva {

namespace {

using Args = ICoreWebView2WebResourceRequestedEventArgs;

constexpr std::uint32_t MAX_SERVED_FILE_BYTES = 33'554'432;

enum class Origin { None, App, Document };

void refuse(Args* args, int status, std::string_view body) {
    setResourceResponse(args, status, u"text/plain", std::string(body), false);
}

// A script of the page fetching from the document origin says so with its Origin header.
bool comesFromPage(ICoreWebView2WebResourceRequest* request, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
    if (context != COREWEBVIEW2_WEB_RESOURCE_CONTEXT_FETCH &&
        context != COREWEBVIEW2_WEB_RESOURCE_CONTEXT_XML_HTTP_REQUEST)
        return false;
    ComRef<ICoreWebView2HttpRequestHeaders> headers;
    if (FAILED(request->get_Headers(headers.put())) || !headers) return false;
    const auto origin = comString([&](LPWSTR* value) { return headers->GetHeader(u"Origin", value); });
    return origin && *origin == originName(APP_ORIGIN);
}

void serveSnapshot(Args* args, std::u16string_view path) {
    path.remove_prefix(std::u16string_view(SNAPSHOT_PREFIX).size());
    const std::size_t slash = path.find(u'/');
    const snapshot::Resource* resource = nullptr;
    if (slash != path.npos) {
        const std::string id = toUtf8(path.substr(0, slash));
        const std::u16string key = normalizeRelativePath(std::u16string(path.substr(slash + 1)));
        if (!key.empty()) resource = currentDocument().snapshot.find(id, key);
    }
    if (resource)
        setResourceResponse(args, 200, resource->contentType, resource->bytes, false);
    else
        refuse(args, 404, "Image is not in the loaded snapshot");
}

void serveFile(Args* args, Origin origin, std::u16string path) {
    const bool fromApp = origin == Origin::App;
    if (fromApp && path.empty()) path = u"index.html";
    const std::u16string relative = relativeLinkPath(path);
    const DocumentRecord& document = currentDocument();
    const std::u16string& base = fromApp ? app.assetsDir : document.folder;
    const std::u16string& root = fromApp ? app.assetsRoot : document.resolvedFolder;
    if (!relative.empty() && !root.empty()) {
        const std::u16string file = fullPath(base + u"\\" + relative);
        const std::u16string type = mimeTypeForPath(file, !fromApp);
        if (!type.empty()) {
            std::uint64_t limit = MAX_SERVED_FILE_BYTES;
            if (!fromApp) {
                const auto allowed = app.imageBudget.nextLimit(MAX_SERVED_FILE_BYTES);
                // 429: this document asked for more than one showing of it may read.
                if (!allowed) return refuse(args, 429, "Image budget exceeded");
                limit = *allowed;
            }
            // Only a path whose links were seen to stay below the root is opened; the
            // root as required directory still checks what the open really reached.
            const std::u16string inside = resolveInside(root, relative);
            std::string bytes;
            const bool read = !inside.empty() &&
                              readWholeFile(inside, static_cast<std::uint32_t>(limit), bytes, nullptr, root);
            if (!fromApp) app.imageBudget.charge(read ? bytes.size() : 0);
            if (read) return setResourceResponse(args, 200, type, bytes, fromApp);
        }
    }
    refuse(args, 404, "Resource unavailable");
}

void route(Args* args) {
    ComRef<ICoreWebView2WebResourceRequest> request;
    if (FAILED(args->get_Request(request.put())) || !request) return;
    const std::u16string uri = comString([&](LPWSTR* out) { return request->get_Uri(out); }).value_or(u"");
    const std::u16string method = comString([&](LPWSTR* out) { return request->get_Method(out); }).value_or(u"");
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT context = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_OTHER;
    if (FAILED(args->get_ResourceContext(&context))) context = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_OTHER;

    const Origin origin = uri.starts_with(APP_ORIGIN)        ? Origin::App
                          : uri.starts_with(DOCUMENT_ORIGIN) ? Origin::Document
                                                             : Origin::None;
    if (origin == Origin::None) {
        const bool isImage = context == COREWEBVIEW2_WEB_RESOURCE_CONTEXT_IMAGE;
        if (!remoteImageAllowed(uri, isImage, boolSetting("allowRemoteImages", false), app.settings))
            refuse(args, 403, "Network request blocked");
        return;
    }
    const bool fromPage = origin == Origin::Document && comesFromPage(request.get(), context);
    if (method != u"GET") return refuse(args, 403, "Blocked");
    if (origin == Origin::Document && context != COREWEBVIEW2_WEB_RESOURCE_CONTEXT_IMAGE && !fromPage)
        return refuse(args, 403, "Blocked");

    std::u16string_view path(uri);
    path.remove_prefix(std::u16string_view(origin == Origin::App ? APP_ORIGIN : DOCUMENT_ORIGIN).size());
    path = path.substr(0, path.find_first_of(u"#?"));

    if (origin == Origin::Document && path.starts_with(SNAPSHOT_PREFIX)) return serveSnapshot(args, path);
    if (origin == Origin::Document && currentDocument().isWsl)
        return refuse(args, 404, "A versioned WSL snapshot URL is required");
    serveFile(args, origin, std::u16string(path));
}

}  // namespace

HRESULT webResourceRequested(ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
    if (!args) return S_OK;
    try {
        route(args);
    } catch (...) {
        // A request left unanswered would go on to the network: refuse it instead.
        try {
            refuse(args, 403, "Blocked");
        } catch (...) {
        }
    }
    return S_OK;
}

}  // namespace quorva
