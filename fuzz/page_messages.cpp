// Messages of the page through the handler the runtime calls, with a loaded local document
// and no window, so requests that would open one are dropped with their task.
#include "actions/app_state.h"
#include "fuzz_input.h"
#include "support/app_state_reset.h"
#include "support/fake_webview.h"
#include "support/temp_dir.h"
#include "webview/web_message.h"

using namespace quorva;

namespace {

struct Folder {
    test::TempDir dir;
    Folder() {
        dir.write("a.md", "# a\n[b](b.md)\n![i](i.png)\n");
        dir.write("b.md", "b");
        dir.write("i.png", "png");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Folder folder;
    static test::FakeEnvironment environment;
    static test::FakeWebView webView;
    static test::FakeController controller;
    test::resetAppState();
    controller.webView = &webView;
    app.environment = &environment;
    app.controller = &controller;
    app.webView = &webView;
    app.pageReady = true;
    DocumentRecord document;
    document.path = test::windowsPath(folder.dir.path() / "a.md");
    document.folder = document.resolvedFolder = test::windowsPath(folder.dir.path());
    app.history.pushDocument(std::move(document), 1, false);

    test::FakeWebMessageArgs args;
    args.json = fuzz::wideOf(fuzz::bytesOf(data, size));
    webMessage(&webView, &args);
    webView.posted.clear();
    environment.responses.clear();
    test::resetAppState();
    return 0;
}
