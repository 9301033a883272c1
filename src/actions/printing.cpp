/*
 * Asks the web view for its newer print interface and falls back to a script when the query fails;
 * without a web view it does nothing.
 */
#include "actions/printing.h"

#include "actions/app_state.h"
#include "platform/webview2/WebView2.h"

namespace quorva {

void printPage() {
    if (!app.webView) return;
    ICoreWebView2_16* webView16 = nullptr;
    if (SUCCEEDED(app.webView->QueryInterface(IID_ICoreWebView2_16, reinterpret_cast<void**>(&webView16))) &&
        webView16) {
        webView16->ShowPrintUI(COREWEBVIEW2_PRINT_DIALOG_KIND_BROWSER);
        // Gives back the reference QueryInterface added.
        webView16->Release();
    } else {
        app.webView->ExecuteScript(platform::wide(u"window.print()"), nullptr);
    }
}

}  // namespace quorva
