// One document shown through the real window procedure, watcher and reload timer, with a
// fake web view that prints "document" each time the document is sent to the page.
// Usage: soak_reload_counter <file>   (runs until killed)
#include <cstdio>
#include <filesystem>

#include "actions/app_state.h"
#include "actions/document_opening.h"
#include "app/window_proc.h"
#include "platform/posix/drive_map.h"
#include "platform/window.h"
#include "support/fake_webview.h"

using namespace quorva;

namespace {

struct PrintingWebView : test::FakeWebView {
    HRESULT PostWebMessageAsJson(LPCWSTR json) override {
        if (nlohmann::json::parse(toUtf8(json)).value("type", "") == "document") {
            std::puts("document");
            std::fflush(stdout);
        }
        return S_OK;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: soak_reload_counter <file>\n");
        return 2;
    }
    const auto path = platform::posix::driveMap().toWindows(std::filesystem::absolute(argv[1]).string());
    if (!path) return 2;
    static test::FakeEnvironment environment;
    static PrintingWebView webView;
    static test::FakeController controller;
    platform::registerWindowClass({u"Soak.Reload", windowProc, 0});
    app.window = platform::createWindow(0, u"Soak.Reload", u"Kestrune", WS_OVERLAPPEDWINDOW, 0, 0,
                                        800, 600);
    controller.webView = &webView;
    app.environment = &environment;
    app.controller = &controller;
    app.webView = &webView;
    app.pageReady = true;
    openDocument(*path, OpenMode::Normal);
    return platform::runMessageLoop();
}
