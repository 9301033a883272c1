// A static object that is never destroyed, kept in the library's own storage: code may
// reach it after static destructors ran (the library's unload), and an unload leaves
// nothing of it on the heap.
#pragma once
#include <new>

namespace quorva::platform::chromium {

template <class T>
class NoDestructor {
public:
    NoDestructor() { new (storage) T(); }
    NoDestructor(const NoDestructor&) = delete;
    NoDestructor& operator=(const NoDestructor&) = delete;

    T& get() { return *std::launder(reinterpret_cast<T*>(storage)); }

private:
    alignas(T) unsigned char storage[sizeof(T)];
};

}  // namespace quorva::platform::chromium
