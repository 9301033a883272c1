// COM task memory over the C heap, and the memory stream that carries response bodies.
#include "platform/com.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

LPVOID CoTaskMemAlloc(SIZE_T size) {
    // A zero-byte request still gets a block, as on Windows, so null always means failure.
    return std::malloc(size == 0 ? 1 : size);
}

void CoTaskMemFree(LPVOID block) { std::free(block); }

namespace {

class MemoryStream final : public IStream {
public:
    explicit MemoryStream(std::string bytes) : bytes(std::move(bytes)) {}

    HRESULT QueryInterface(REFIID riid, void** out) override {
        if (out == nullptr) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IStream) {
            *out = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }

    ULONG AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refCount)); }

    // The count is kept in a local because refCount is gone once the object has deleted itself.
    ULONG Release() override {
        const LONG count = InterlockedDecrement(&refCount);
        if (count == 0) delete this;
        return static_cast<ULONG>(count);
    }

    std::span<const BYTE> contents() const {
        return {reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()};
    }

    HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override {
        if (pv == nullptr) return E_POINTER;
        // Seek may leave the position past the end, where a plain subtraction of unsigned sizes
        // would wrap to a huge number; such a read yields zero bytes instead. With 10 bytes and
        // the position at 8, a request for 4 copies 2, moves the position to 10 and answers
        // S_FALSE.
        const std::size_t available = position < bytes.size() ? bytes.size() - position : 0;
        const auto count = static_cast<ULONG>(std::min<std::size_t>(cb, available));
        if (count != 0) std::memcpy(pv, bytes.data() + position, count);
        position += count;
        if (pcbRead != nullptr) *pcbRead = count;
        return count == cb ? S_OK : S_FALSE;
    }

    HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
        if (pv == nullptr) return E_POINTER;
        // Cleared before the buffer grows, so a write that runs out of memory reports zero bytes
        // written. In that case the position and the contents also stay as they were.
        if (pcbWritten != nullptr) *pcbWritten = 0;
        try {
            // Writing past the end fills the gap with zeros.
            if (bytes.size() < position + cb) bytes.resize(position + cb);
        } catch (const std::exception&) {  // bad_alloc, or length_error far past the end
            return E_OUTOFMEMORY;
        }
        if (cb != 0) std::memcpy(bytes.data() + position, pv, cb);
        position += cb;
        if (pcbWritten != nullptr) *pcbWritten = cb;
        return S_OK;
    }

    HRESULT Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override {
        LONGLONG base = 0;
        switch (dwOrigin) {
            case STREAM_SEEK_SET: base = 0; break;
            case STREAM_SEEK_CUR: base = static_cast<LONGLONG>(position); break;
            case STREAM_SEEK_END: base = static_cast<LONGLONG>(bytes.size()); break;
            default: return E_INVALIDARG;
        }
        const LONGLONG move = dlibMove.QuadPart;
        // The base is not negative, so only a forward move can overflow, and this is tested before
        // the sum is formed. With 10 bytes, a move of -3 from the end gives position 7, while -11
        // is rejected and leaves the position alone. Positions past the end are accepted.
        const bool overflows = move > 0 && base > std::numeric_limits<LONGLONG>::max() - move;
        if (overflows || base + move < 0) return E_INVALIDARG;
        position = static_cast<std::size_t>(base + move);
        if (plibNewPosition != nullptr) plibNewPosition->QuadPart = position;
        return S_OK;
    }

private:
    // Private, so that the object can only live on the heap and go away through Release.
    ~MemoryStream() = default;

    LONG refCount = 1;
    std::string bytes;
    std::size_t position = 0;
};

}  // namespace

// Gives a view into the stream's own buffer, not a copy: it holds only while the stream is alive
// and no Write has resized it. A null stream, or one of another class, gives nothing.
std::optional<std::span<const BYTE>> memoryStreamBytes(IStream* stream) {
    if (const auto* memory = dynamic_cast<MemoryStream*>(stream)) return memory->contents();
    return std::nullopt;
}

// The new stream starts with a count of one, and that reference belongs to the caller, who ends it
// with Release.
IStream* quorva::platform::memoryStreamOf(std::string bytes) {
    try {
        return new MemoryStream(std::move(bytes));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Copies the caller's bytes, so the source buffer may go away afterwards. Null data gives an empty
// stream whatever the size says. The catch here covers the copy, since memoryStreamOf handles its
// own allocation failure.
IStream* SHCreateMemStream(const BYTE* data, UINT size) {
    try {
        std::string bytes;
        if (data != nullptr) bytes.assign(reinterpret_cast<const char*>(data), size);
        return quorva::platform::memoryStreamOf(std::move(bytes));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
