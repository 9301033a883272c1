// The arguments of the guard, key and failure events: what the host reads and decides.
#pragma once
#include <string>

#include "platform/webview2/WebView2.h"
#include "platform/webview2/chromium/com_object.h"

namespace quorva::platform::chromium {

// NavigationStarting and FrameNavigationStarting.
class NavigationStartingArgs final
    : public ComObject<ICoreWebView2NavigationStartingEventArgs,
                       &IID_ICoreWebView2NavigationStartingEventArgs> {
public:
    explicit NavigationStartingArgs(std::u16string uri) : uri(std::move(uri)) {}
    HRESULT get_Uri(LPWSTR* value) override;
    HRESULT put_Cancel(BOOL value) override;
    bool cancelled() const { return cancel; }

private:
    std::u16string uri;
    bool cancel = false;
};

class NewWindowRequestedArgs final
    : public ComObject<ICoreWebView2NewWindowRequestedEventArgs,
                       &IID_ICoreWebView2NewWindowRequestedEventArgs> {
public:
    HRESULT put_Handled(BOOL) override { return S_OK; }
};

// The download is refused whatever the handler says: this runtime has no download UI.
class DownloadStartingArgs final : public ComObject<ICoreWebView2DownloadStartingEventArgs,
                                                    &IID_ICoreWebView2DownloadStartingEventArgs> {
public:
    HRESULT put_Cancel(BOOL) override { return S_OK; }
    HRESULT put_Handled(BOOL) override { return S_OK; }
};

// The page's script already kept the key from the page (it does for every key it reports),
// so Handled has nothing left to decide.
class AcceleratorKeyPressedArgs final
    : public ComObject<ICoreWebView2AcceleratorKeyPressedEventArgs,
                       &IID_ICoreWebView2AcceleratorKeyPressedEventArgs> {
public:
    AcceleratorKeyPressedArgs(COREWEBVIEW2_KEY_EVENT_KIND kind, UINT virtualKey)
        : kind(kind), virtualKey(virtualKey) {}
    HRESULT get_KeyEventKind(COREWEBVIEW2_KEY_EVENT_KIND* value) override;
    HRESULT get_VirtualKey(UINT* value) override;
    HRESULT put_Handled(BOOL) override { return S_OK; }

private:
    COREWEBVIEW2_KEY_EVENT_KIND kind;
    UINT virtualKey;
};

class ProcessFailedArgs final : public ComObject<ICoreWebView2ProcessFailedEventArgs,
                                                 &IID_ICoreWebView2ProcessFailedEventArgs> {};

}  // namespace quorva::platform::chromium
