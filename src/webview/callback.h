// The one COM object implementation of the host: any closure as a WebView2 handler.
// Usage: make the handler, pass it to the WebView2 method that takes it (which adds its
// own reference), then Release the creator's reference at once.
#pragma once
#include <functional>
#include <utility>

#include "platform/webview2/WebView2.h"

namespace quorva {

template <class Interface, class... Args>
class Callback final : public Interface {
public:
    using Handler = std::function<HRESULT(Args...)>;

    // The object starts with one reference, which belongs to the creator.
    Callback(REFIID iid, Handler handler) : iid(iid), handler(std::move(handler)) {}

    HRESULT QueryInterface(REFIID riid, void** out) override {
        if (out == nullptr) return E_POINTER;
        // Nothing else is answered, not even IAgileObject or IMarshal.
        if (riid == IID_IUnknown || riid == iid) {
            *out = static_cast<Interface*>(this);
            InterlockedIncrement(&refCount);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }

    ULONG AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refCount)); }

    ULONG Release() override {
        const LONG count = InterlockedDecrement(&refCount);
        if (count == 0) delete this;
        return static_cast<ULONG>(count);
    }

    // No exception may cross into WebView2.
    HRESULT Invoke(Args... args) override {
        if (!handler) return E_FAIL;
        try {
            return handler(args...);
        } catch (...) {
            return E_FAIL;
        }
    }

private:
    ~Callback() = default;

    LONG refCount = 1;
    IID iid;
    Handler handler;
};

// The IID each handler object answers to, besides IUnknown.
inline const IID& iidOf(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*) {
    return IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler;
}
inline const IID& iidOf(ICoreWebView2CreateCoreWebView2ControllerCompletedHandler*) {
    return IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler;
}
inline const IID& iidOf(ICoreWebView2WebResourceRequestedEventHandler*) {
    return IID_ICoreWebView2WebResourceRequestedEventHandler;
}
inline const IID& iidOf(ICoreWebView2WebMessageReceivedEventHandler*) {
    return IID_ICoreWebView2WebMessageReceivedEventHandler;
}
inline const IID& iidOf(ICoreWebView2NavigationStartingEventHandler*) {
    return IID_ICoreWebView2NavigationStartingEventHandler;
}
inline const IID& iidOf(ICoreWebView2NewWindowRequestedEventHandler*) {
    return IID_ICoreWebView2NewWindowRequestedEventHandler;
}
inline const IID& iidOf(ICoreWebView2PermissionRequestedEventHandler*) {
    return IID_ICoreWebView2PermissionRequestedEventHandler;
}
inline const IID& iidOf(ICoreWebView2DownloadStartingEventHandler*) {
    return IID_ICoreWebView2DownloadStartingEventHandler;
}
inline const IID& iidOf(ICoreWebView2AcceleratorKeyPressedEventHandler*) {
    return IID_ICoreWebView2AcceleratorKeyPressedEventHandler;
}
inline const IID& iidOf(ICoreWebView2ProcessFailedEventHandler*) {
    return IID_ICoreWebView2ProcessFailedEventHandler;
}
inline const IID& iidOf(ICoreWebView2TrySuspendCompletedHandler*) {
    return IID_ICoreWebView2TrySuspendCompletedHandler;
}

namespace detail {
template <class Method>
struct CallbackOf;
template <class Interface, class... Args>
struct CallbackOf<HRESULT (Interface::*)(Args...)> {
    using Type = Callback<Interface, Args...>;
};
}  // namespace detail

// The Callback instantiation whose Invoke overrides that of `Interface`.
template <class Interface>
using CallbackFor = typename detail::CallbackOf<decltype(&Interface::Invoke)>::Type;

// Makes a handler from a closure, or from a plain function such as `webResourceRequested`
// or `webMessage`: a null function gives an empty handler, whose Invoke returns E_FAIL.
template <class Interface, class Closure>
CallbackFor<Interface>* makeCallback(Closure&& closure) {
    return new CallbackFor<Interface>(iidOf(static_cast<Interface*>(nullptr)),
                                      std::forward<Closure>(closure));
}

// Asks `source` for another interface. A null source leaves `out` as it is; otherwise
// whatever `out` held is released first, and `out` is null unless the query succeeds.
template <class Target>
bool tryQueryInterface(IUnknown* source, REFIID iid, Target*& out) {
    if (source == nullptr) return false;
    if (out != nullptr) {
        out->Release();
        out = nullptr;
    }
    return SUCCEEDED(source->QueryInterface(iid, reinterpret_cast<void**>(&out)));
}

}  // namespace quorva
