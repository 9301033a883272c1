// IUnknown for this library's objects. Each object implements one interface chain (a
// numbered WebView2 version derives from the one before) and answers QueryInterface for
// every IID of that chain and IID_IUnknown, with the same pointer.
#pragma once
#include <utility>

#include "platform/com.h"

namespace quorva::platform::chromium {

template <class Interface, const IID*... iids>
class ComObject : public Interface {
public:
    HRESULT QueryInterface(REFIID riid, void** out) override {
        if (out == nullptr) return E_POINTER;
        if (riid == IID_IUnknown || ((riid == *iids) || ...)) {
            *out = static_cast<Interface*>(this);
            AddRef();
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

protected:
    // Objects start with the one reference their creator holds.
    ComObject() = default;
    virtual ~ComObject() = default;

private:
    LONG refCount = 1;
};

// One counted reference to a COM object, released when the holder goes.
template <class T>
class ComRef {
public:
    ComRef() = default;
    // Takes over a reference the caller owns.
    static ComRef adopt(T* object) {
        ComRef ref;
        ref.object = object;
        return ref;
    }
    // Adds a reference of its own.
    static ComRef share(T* object) {
        if (object) object->AddRef();
        return adopt(object);
    }
    ComRef(const ComRef& other) : object(other.object) {
        if (object) object->AddRef();
    }
    ComRef(ComRef&& other) noexcept : object(std::exchange(other.object, nullptr)) {}
    ComRef& operator=(ComRef other) noexcept {
        std::swap(object, other.object);
        return *this;
    }
    ~ComRef() {
        if (object) object->Release();
    }

    T* get() const { return object; }
    T* operator->() const { return object; }
    explicit operator bool() const { return object != nullptr; }
    // Hands a new reference to an out-parameter.
    T* copy() const {
        if (object) object->AddRef();
        return object;
    }

private:
    T* object = nullptr;
};

}  // namespace quorva::platform::chromium
