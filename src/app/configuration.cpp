/*
 * Sets up the web view in an order that matters: features first, then the request filter and event
 * handlers, then size and visibility, and the page last. Each handler is wrapped in a
 * reference-counted callback object and forwards its event to a function defined elsewhere.
 * Features that belong to newer interfaces are queried for first and skipped where the runtime
 * lacks them.
 */
#include "app/configuration.h"

#include "actions/app_state.h"
#include "app/event_handlers.h"
#include "platform/webview2/WebView2.h"
#include "resources/app_page.h"
#include "webview/callback.h"
#include "webview/com_ref.h"
#include "webview/guards.h"
#include "webview/resource_requests.h"
#include "webview/web_message.h"

namespace quorva {

namespace {

// Registers a handler for good: its token is not kept, and WebView2 holds its own reference.
template <class Handler, class Source, class Function>
void addHandler(Source* source, HRESULT (Source::*add)(Handler*, EventRegistrationToken*), Function function) {
    auto* handler = makeCallback<Handler>(function);
    EventRegistrationToken token{};
    (source->*add)(handler, &token);
    // Gives back the reference held since creation. If the registration failed, it is the last one
    // and the callback is freed here.
    handler->Release();
}

void switchOffBrowserFeatures(ICoreWebView2* webView) {
    ComRef<ICoreWebView2Settings> settings;
    webView->get_Settings(settings.put());
    if (!settings) return;
    // The one switch set to TRUE here: the page's requests to the host arrive as web messages.
    settings->put_IsWebMessageEnabled(TRUE);
    settings->put_AreDevToolsEnabled(FALSE);
    settings->put_AreDefaultContextMenusEnabled(FALSE);
    settings->put_IsStatusBarEnabled(FALSE);
    settings->put_AreDefaultScriptDialogsEnabled(FALSE);
    settings->put_AreHostObjectsAllowed(FALSE);
    settings->put_IsBuiltInErrorPageEnabled(FALSE);
    // The accelerator key switch belongs to a later version of the settings interface, hence the
    // second query.
    ComRef<ICoreWebView2Settings3> settings3;
    if (tryQueryInterface(settings.get(), IID_ICoreWebView2Settings3, *settings3.put()))
        settings3->put_AreBrowserAcceleratorKeysEnabled(FALSE);
}

}  // namespace

void initializeWebView() {
    ICoreWebView2* webView = app.webView;
    ICoreWebView2Controller* controller = app.controller;
    if (!webView || !controller) return;

    // Done ahead of the navigation below, since WebView2 applies changed settings from the next
    // navigation on.
    switchOffBrowserFeatures(webView);
    // Every request of every kind reaches the host; without this filter remote requests
    // would pass unseen.
    webView->AddWebResourceRequestedFilter(platform::wide(u"*"), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
    // The environment builds the responses; it is the one held when the request comes.
    addHandler(webView, &ICoreWebView2::add_WebResourceRequested,
               [](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
                   return webResourceRequested(app.environment, args);
               });
    addHandler(webView, &ICoreWebView2::add_WebMessageReceived, webMessage);
    addHandler(webView, &ICoreWebView2::add_NavigationStarting, navigationGuard);
    addHandler(webView, &ICoreWebView2::add_FrameNavigationStarting, frameGuard);
    addHandler(webView, &ICoreWebView2::add_NewWindowRequested, newWindowGuard);
    addHandler(webView, &ICoreWebView2::add_PermissionRequested, permissionGuard);
    ComRef<ICoreWebView2_4> webView4;
    if (tryQueryInterface(webView, IID_ICoreWebView2_4, *webView4.put()))
        addHandler(webView4.get(), &ICoreWebView2_4::add_DownloadStarting, downloadGuard);
    // Key events are raised by the controller, not the web view, so the source type differs here.
    addHandler(controller, &ICoreWebView2Controller::add_AcceleratorKeyPressed, acceleratorKeyPressed);
    addHandler(webView, &ICoreWebView2::add_ProcessFailed, processFailed);

    // Fills the window's client area before the view is made visible.
    controller->put_Bounds(platform::nativeRect(platform::clientRect(app.window)));
    controller->put_IsVisible(TRUE);
    // Comes last, so that the page's first requests and its first message already meet the filter
    // and the handlers.
    webView->Navigate(platform::wide(appPageUrl()));
}

}  // namespace quorva
