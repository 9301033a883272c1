#include "app/bootstrap.h"

#include "actions/app_state.h"
#include "actions/ui_task.h"
#include "app/configuration.h"
#include "platform/library.h"
#include "platform/message_box.h"
#include "platform/shell.h"
#include "platform/webview2/WebView2.h"
#include "webview/callback.h"

namespace quorva {

using namespace platform;

namespace {

constexpr char16_t NO_LOADER[] = u"WebView2Loader.dll を読み込めません。ZIP をすべて展開して起動してください。";
constexpr char16_t NO_FACTORY[] = u"WebView2 の初期化関数が見つかりません。";
constexpr char16_t FACTORY_FAILED[] = u"WebView2 Runtime が見つからないか、初期化できません。";
constexpr char16_t NO_ENVIRONMENT[] = u"WebView2 Runtime を開始できません。";
constexpr char16_t NO_CONTROLLER[] = u"表示ウインドウを作成できません。";
// The vendor's public page for downloading the WebView2 Runtime.
constexpr char16_t RUNTIME_DOWNLOAD_PAGE[] = u"https://developer.microsoft.com/microsoft-edge/webview2/";
constexpr char16_t RUNTIME_NEEDED[] =
    u"\n\nMicrosoft Edge WebView2 Runtime が必要です。\n公式ダウンロードページを開きますか？";

// Replaces what `held` owns with one new reference to `object`.
template <class Interface>
void hold(Interface*& held, Interface* object) {
    object->AddRef();
    if (held) held->Release();
    held = object;
}

HRESULT controllerCompleted(HRESULT result, ICoreWebView2Controller* controller) {
    try {
        if (app.closing) return S_OK;
        if (!controller || FAILED(result)) {
            runtimeError(NO_CONTROLLER);
            return S_OK;
        }
        hold(app.controller, controller);
        if (app.webView) app.webView->Release();
        app.webView = nullptr;
        ICoreWebView2* webView = nullptr;
        controller->get_CoreWebView2(&webView);
        app.webView = webView;
        // Without a web view the window stays empty, silently.
        if (app.webView) initializeWebView();
    } catch (...) {
        // Nothing may reach WebView2; the window stays as far as it got.
    }
    return S_OK;
}

HRESULT environmentCompleted(HRESULT result, ICoreWebView2Environment* environment) {
    try {
        if (app.closing) return S_OK;
        if (!environment || FAILED(result)) {
            runtimeError(NO_ENVIRONMENT);
            return S_OK;
        }
        hold(app.environment, environment);
        auto* handler = makeCallback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(controllerCompleted);
        environment->CreateCoreWebView2Controller(nativeWindow(app.window), handler);
        handler->Release();
    } catch (...) {
        // Nothing may reach WebView2; the window stays as far as it got.
    }
    return S_OK;
}

}  // namespace

void startWebView() {
    app.loaderModule = loadLibrary(app.appDir + u"\\" + WEBVIEW_LOADER_NAME);
    if (!app.loaderModule) {
        runtimeError(NO_LOADER);
        return;
    }
    // The loader stays loaded on failure too; the end of the run frees it.
    auto* factory = reinterpret_cast<CreateCoreWebView2EnvironmentWithOptionsFunction>(
        libraryExport(app.loaderModule, "CreateCoreWebView2EnvironmentWithOptions"));
    if (!factory) {
        runtimeError(NO_FACTORY);
        return;
    }
    auto* handler = makeCallback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(environmentCompleted);
    const HRESULT result = factory(nullptr, wide(app.webViewDataDir), nullptr, handler);
    handler->Release();
    if (FAILED(result)) runtimeError(FACTORY_FAILED);
}

void runtimeError(const std::u16string& text) {
    postUiTask([message = text + RUNTIME_NEEDED] {
        // The program closes whatever the answer. Anything else still queued, another
        // failure's box among it, would only come up over this box (modal loops dispatch
        // it) or be dropped by the close: drop it now.
        discardQueuedUiTasks();
        if (messageBox(app.window, message, u"Kestrune", MB_YESNO | MB_ICONINFORMATION) == IDYES)
            openWebLink(RUNTIME_DOWNLOAD_PAGE);
        postMessage(app.window, WM_CLOSE, 0, 0);
    });
}

}  // namespace quorva
