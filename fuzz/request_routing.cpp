// Every request of the web view, against an app folder and a loaded document. Two leading
// bytes pick the resource context, the method, the Origin header, whether the document is
// a WSL one, whether remote images are allowed and whether one site is; the rest is the URL.
#include "actions/app_state.h"
#include "fuzz_input.h"
#include "support/app_state_reset.h"
#include "support/fake_webview.h"
#include "support/temp_dir.h"
#include "webview/resource_requests.h"

using namespace quorva;

namespace {

struct Folders {
    test::TempDir dir;
    Folders() {
        dir.write("assets/index.html", "<!doctype html>");
        dir.write("docs/a.md", "# a");
        dir.write("docs/img/b.png", "png");
    }
    std::u16string windows(const char* relative) const { return test::windowsPath(dir.path() / relative); }
};

bool isPrivateOrigin(const std::u16string& uri, std::u16string_view origin) {
    return uri.starts_with(origin) &&
           (uri.size() == origin.size() || std::u16string_view(u"/?#").find(uri[origin.size()]) != std::u16string_view::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static const Folders folders;
    static test::FakeEnvironment environment;
    test::resetAppState();
    app.environment = &environment;
    app.assetsDir = app.assetsRoot = folders.windows("assets");
    app.settings = {{"allowRemoteImages", (data[1] & 1) != 0}};
    if (data[1] & 16) app.settings["remoteImageSites"] = {"example.org"};
    DocumentRecord document;
    document.path = folders.windows("docs/a.md");
    document.folder = document.resolvedFolder = folders.windows("docs");
    document.isWsl = (data[1] & 2) != 0;
    if (document.isWsl) document.snapshot.reset("1", 10'000);
    app.history.pushDocument(std::move(document), 1, false);

    test::FakeResourceRequestedArgs args;
    args.context = static_cast<COREWEBVIEW2_WEB_RESOURCE_CONTEXT>(data[0] % 17);
    args.request.method = data[1] & 4 ? u"POST" : u"GET";
    if (data[1] & 8) args.request.headers.values[u"Origin"] = u"https://app.kestrune.invalid";
    args.request.uri = fuzz::wideOf(fuzz::bytesOf(data + 2, size - 2));
    webResourceRequested(&environment, &args);
    // The private origins never reach the network: each request of theirs gets an answer.
    // Only their own host counts: "https://doc.kestrune.invalid.example/" is another site.
    if (isPrivateOrigin(args.request.uri, u"https://app.kestrune.invalid") ||
        isPrivateOrigin(args.request.uri, u"https://doc.kestrune.invalid"))
        fuzz::require(args.response != nullptr);
    // Nothing but an image goes on to the network.
    if (args.response == nullptr) fuzz::require(args.context == COREWEBVIEW2_WEB_RESOURCE_CONTEXT_IMAGE);
    environment.responses.clear();
    test::resetAppState();
    return 0;
}
