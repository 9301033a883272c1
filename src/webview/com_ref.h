// One owned reference to a COM interface, released when its owner goes out of scope, so no
// path out of a handler (an early return or an exception) keeps a reference.
#pragma once

namespace quorva {

template <class Interface>
class ComRef {
public:
    ComRef() = default;
    ~ComRef() { reset(); }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;

    Interface* get() const { return pointer; }
    Interface* operator->() const { return pointer; }
    explicit operator bool() const { return pointer != nullptr; }

    // The slot for an out-parameter; whatever was held is released first.
    Interface** put() {
        reset();
        return &pointer;
    }

    void reset() {
        if (pointer) pointer->Release();
        pointer = nullptr;
    }

private:
    Interface* pointer = nullptr;
};

}  // namespace quorva
