// A web view that records what the host asks of it, through the same COM interfaces the
// browser loader implements.
#pragma once
#include <atomic>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "document/text_encoding.h"
#include "platform/webview2/WebView2.h"

namespace quorva::test {

// Reference counting shared by the fakes; the object is never freed by Release so a test
// can look at its count afterwards.
template <class Interface>
struct FakeUnknown : Interface {
    std::atomic<ULONG> references{1};
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
};

struct FakeWebView : FakeUnknown<ICoreWebView2_16> {
    bool hasVersion3 = true;
    std::u16string source = u"https://app.kestrune.invalid/index.html";
    std::vector<nlohmann::json> posted;
    std::vector<std::u16string> navigations;
    int suspends = 0;
    int resumes = 0;
    int printDialogs = 0;
    std::vector<std::u16string> scripts;

    HRESULT QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_ICoreWebView2 ||
            (hasVersion3 && (iid == IID_ICoreWebView2_3 || iid == IID_ICoreWebView2_4 ||
                             iid == IID_ICoreWebView2_16))) {
            *out = static_cast<ICoreWebView2_16*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT get_Settings(ICoreWebView2Settings** settings) override {
        *settings = nullptr;
        return E_NOTIMPL;
    }
    HRESULT get_Source(LPWSTR* uri) override {
        auto* copy = static_cast<char16_t*>(CoTaskMemAlloc((source.size() + 1) * sizeof(char16_t)));
        std::char_traits<char16_t>::copy(copy, source.c_str(), source.size() + 1);
        *uri = copy;
        return S_OK;
    }
    HRESULT Navigate(LPCWSTR uri) override {
        navigations.emplace_back(uri);
        return S_OK;
    }
    HRESULT add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler*, EventRegistrationToken*) override { return S_OK; }
    HRESULT add_FrameNavigationStarting(ICoreWebView2NavigationStartingEventHandler*, EventRegistrationToken*) override { return S_OK; }
    HRESULT add_PermissionRequested(ICoreWebView2PermissionRequestedEventHandler*, EventRegistrationToken*) override { return S_OK; }
    HRESULT add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler*, EventRegistrationToken*) override { return S_OK; }
    HRESULT ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler*) override {
        scripts.emplace_back(script);
        return S_OK;
    }
    HRESULT PostWebMessageAsJson(LPCWSTR json) override {
        posted.push_back(nlohmann::json::parse(toUtf8(json)));
        return S_OK;
    }
    HRESULT add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler*, EventRegistrationToken*) override { return S_OK; }
    HRESULT add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler*, EventRegistrationToken*) override { return S_OK; }
    HRESULT add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler*, EventRegistrationToken*) override { return S_OK; }
    HRESULT AddWebResourceRequestedFilter(LPCWSTR, COREWEBVIEW2_WEB_RESOURCE_CONTEXT) override { return S_OK; }
    HRESULT TrySuspend(ICoreWebView2TrySuspendCompletedHandler* handler) override {
        ++suspends;
        return handler->Invoke(S_OK, TRUE);
    }
    HRESULT Resume() override {
        ++resumes;
        return S_OK;
    }
    HRESULT add_DownloadStarting(ICoreWebView2DownloadStartingEventHandler*, EventRegistrationToken*) override { return S_OK; }
    HRESULT ShowPrintUI(COREWEBVIEW2_PRINT_DIALOG_KIND) override {
        ++printDialogs;
        return S_OK;
    }
};

struct FakeController : FakeUnknown<ICoreWebView2Controller> {
    FakeWebView* webView = nullptr;
    RECT bounds{};
    std::vector<BOOL> visibility;
    int focusMoves = 0;
    int closes = 0;

    HRESULT QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_ICoreWebView2Controller) {
            *out = static_cast<ICoreWebView2Controller*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT put_IsVisible(BOOL visible) override {
        visibility.push_back(visible);
        return S_OK;
    }
    HRESULT put_Bounds(RECT rect) override {
        bounds = rect;
        return S_OK;
    }
    HRESULT MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON) override {
        ++focusMoves;
        return S_OK;
    }
    HRESULT add_AcceleratorKeyPressed(ICoreWebView2AcceleratorKeyPressedEventHandler*, EventRegistrationToken*) override { return S_OK; }
    HRESULT Close() override {
        ++closes;
        return S_OK;
    }
    HRESULT get_CoreWebView2(ICoreWebView2** out) override {
        *out = webView;
        if (webView) webView->AddRef();
        return S_OK;
    }
};

}  // namespace quorva::test
