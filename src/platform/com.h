// The COM basics the host uses, in the global namespace and with the names windows.h
// gives them, so the same host code compiles against the vendor's SDK on Windows.
// Objects are handed around as raw interface pointers with AddRef/Release.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/window.h"

#ifdef _WIN32
#include <objbase.h>
#include <shlwapi.h>
#else
using HRESULT = std::int32_t;
using BOOL = std::int32_t;
using BYTE = std::uint8_t;
using INT = std::int32_t;
using UINT = std::uint32_t;
using UINT32 = std::uint32_t;
using INT64 = std::int64_t;
using UINT64 = std::uint64_t;
using LONG = std::int32_t;  // 32 bits on Windows, unlike `long` here
using ULONG = std::uint32_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using DWORD = std::uint32_t;
using SIZE_T = std::size_t;
using LPVOID = void*;
using LPCWSTR = const char16_t*;
using LPWSTR = char16_t*;

// Macros as in windows.h; guarded because GLib defines its own.
#ifndef FALSE
#define FALSE 0
#endif
#ifndef TRUE
#define TRUE 1
#endif

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};
using IID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;

constexpr bool IsEqualGUID(REFGUID a, REFGUID b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i) {
        if (a.Data4[i] != b.Data4[i]) return false;
    }
    return true;
}
constexpr bool IsEqualIID(REFIID a, REFIID b) { return IsEqualGUID(a, b); }
constexpr bool operator==(REFGUID a, REFGUID b) { return IsEqualGUID(a, b); }

inline constexpr IID IID_IUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IStream = {
    0x0000000C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IUnknown {
    virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
};

// Reference counts may be released on any thread; both return the new value.
inline LONG InterlockedIncrement(volatile LONG* addend) {
    return std::atomic_ref<LONG>(const_cast<LONG&>(*addend)).fetch_add(1) + 1;
}
inline LONG InterlockedDecrement(volatile LONG* addend) {
    return std::atomic_ref<LONG>(const_cast<LONG&>(*addend)).fetch_sub(1) - 1;
}

// COM task memory: strings handed out by interfaces, freed by whoever receives them.
LPVOID CoTaskMemAlloc(SIZE_T size);
void CoTaskMemFree(LPVOID block);

using RECT = quorva::platform::Rect;
using HWND = quorva::platform::Window*;

struct EventRegistrationToken {
    INT64 value;
};

struct LARGE_INTEGER {
    LONGLONG QuadPart;
};
struct ULARGE_INTEGER {
    ULONGLONG QuadPart;
};

inline constexpr DWORD STREAM_SEEK_SET = 0;
inline constexpr DWORD STREAM_SEEK_CUR = 1;
inline constexpr DWORD STREAM_SEEK_END = 2;

struct IStream : IUnknown {
    // S_OK when all `cb` bytes were read, S_FALSE when the end came first.
    virtual HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) = 0;
    virtual HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) = 0;
    virtual HRESULT Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin,
                         ULARGE_INTEGER* plibNewPosition) = 0;
};

// A growable memory stream holding a copy of `size` bytes at `data` (nothing when `data`
// is null), positioned at its start, with one reference for the caller. Null when out
// of memory.
IStream* SHCreateMemStream(const BYTE* data, UINT size);

// What a stream that SHCreateMemStream made holds, valid while it lives and is not written;
// nothing for any other stream.
std::optional<std::span<const BYTE>> memoryStreamBytes(IStream* stream);
#endif

namespace quorva::platform {

// The browser API's forms of the host's window, rectangle and text. On Linux the API is
// declared in the host's own types; on Windows it takes the system's.
#ifdef _WIN32
inline HWND nativeWindow(Window* window) { return reinterpret_cast<HWND>(window); }
inline RECT nativeRect(const Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }
inline LPCWSTR wide(const char16_t* text) { return reinterpret_cast<LPCWSTR>(text); }
inline const char16_t* utf16(LPCWSTR text) { return reinterpret_cast<const char16_t*>(text); }
#else
inline HWND nativeWindow(Window* window) { return window; }
inline RECT nativeRect(const Rect& r) { return r; }
inline LPCWSTR wide(const char16_t* text) { return text; }
inline const char16_t* utf16(LPCWSTR text) { return text; }
#endif
inline LPCWSTR wide(const std::u16string& text) { return wide(text.c_str()); }

// A memory stream of `bytes` as SHCreateMemStream makes it; where the system allows, it
// takes them over instead of copying. Null when out of memory.
#ifdef _WIN32
inline IStream* memoryStreamOf(std::string bytes) {
    return SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
}
#else
IStream* memoryStreamOf(std::string bytes);
#endif

}  // namespace quorva::platform
