/*
 * Checks the COM objects that makeCallback builds around a closure or function, and the
 * tryQueryInterface helper. A new handler starts with one reference that the test owns, so each
 * test balances its AddRef and successful QueryInterface calls with Release. Reference counts are
 * the main evidence: they show who holds an object after each step and when the closure is
 * destroyed.
 */
#include "webview/callback.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using quorva::makeCallback;
using quorva::tryQueryInterface;

// IAgileObject and IMarshal: the handlers must not claim them.
constexpr IID kIAgileObject = {
    0x94EA2B94, 0xE9CC, 0x49E0, {0xC0, 0xFF, 0xEE, 0x64, 0xCA, 0x8F, 0x5B, 0x90}};
constexpr IID kIMarshal = {
    0x00000003, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// AddRef has no getter beside it, so the count is read from what Release returns after a matching
// AddRef; the object ends as it began. The caller must hold a reference, or this Release would be
// the last one.
ULONG refCount(IUnknown* object) {
    object->AddRef();
    return object->Release();
}

auto makeSuspendHandler() {
    return makeCallback<ICoreWebView2TrySuspendCompletedHandler>(
        [](HRESULT, BOOL) { return S_OK; });
}

TEST(Callback, AnswersItsOwnIidAndIUnknownWithTheSamePointer) {
    auto* handler = makeSuspendHandler();
    EXPECT_EQ(refCount(handler), 1u);

    void* own = nullptr;
    void* unknown = nullptr;
    EXPECT_EQ(handler->QueryInterface(IID_ICoreWebView2TrySuspendCompletedHandler, &own), S_OK);
    EXPECT_EQ(refCount(handler), 2u);
    EXPECT_EQ(handler->QueryInterface(IID_IUnknown, &unknown), S_OK);
    EXPECT_EQ(refCount(handler), 3u);
    EXPECT_EQ(own, static_cast<ICoreWebView2TrySuspendCompletedHandler*>(handler));
    // COM identity: asking for IUnknown must give the same pointer whichever interface is asked.
    // Both queries added a reference, so three releases follow, the last of them reaching 0.
    EXPECT_EQ(unknown, own);

    EXPECT_EQ(handler->Release(), 2u);
    EXPECT_EQ(handler->Release(), 1u);
    EXPECT_EQ(handler->Release(), 0u);
}

TEST(Callback, RefusesEveryOtherIidWithNullAndNoReference) {
    auto* handler = makeSuspendHandler();
    // Its address gives the out pointer a non-null start, so the null expected below must have
    // been written by the failing call itself.
    int sentinel = 0;
    for (const IID& other :
         {IID_ICoreWebView2WebMessageReceivedEventHandler, IID_IStream, kIAgileObject, kIMarshal}) {
        void* out = &sentinel;
        EXPECT_EQ(handler->QueryInterface(other, &out), E_NOINTERFACE);
        EXPECT_EQ(out, nullptr);
    }
    // A null out pointer is reported as E_POINTER even for an IID the handler supports, and adds
    // no reference, as the count of 1 below confirms.
    EXPECT_EQ(handler->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    EXPECT_EQ(handler->QueryInterface(IID_ICoreWebView2TrySuspendCompletedHandler, nullptr),
              E_POINTER);
    EXPECT_EQ(refCount(handler), 1u);
    handler->Release();
}

// The array bound comes from the number of interfaces, so a list of IIDs with a different length
// does not compile. The order is not checked by the compiler: iids[i] must belong to the i-th
// interface.
template <class... Interfaces>
void expectEachAnswersItsIid(const IID (&iids)[sizeof...(Interfaces)]) {
    int index = 0;
    (
        [&] {
            // An empty closure is enough here, since only QueryInterface is called and Invoke is
            // not.
            auto* handler = makeCallback<Interfaces>(nullptr);
            void* out = nullptr;
            EXPECT_EQ(handler->QueryInterface(iids[index], &out), S_OK) << index;
            // The reference from a successful query belongs to the same object, so it can be given
            // back through the handler. After a failed query there is none to return.
            if (out != nullptr) handler->Release();
            handler->Release();
            // The fold over the comma operator runs the lambdas from left to right, which keeps
            // the index in step with the interface.
            ++index;
        }(),
        ...);
}

TEST(Callback, EachHandlerInterfaceGetsItsOwnIid) {
    const IID iids[] = {
        IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
        IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
        IID_ICoreWebView2WebResourceRequestedEventHandler,
        IID_ICoreWebView2WebMessageReceivedEventHandler,
        IID_ICoreWebView2NavigationStartingEventHandler,
        IID_ICoreWebView2NewWindowRequestedEventHandler,
        IID_ICoreWebView2PermissionRequestedEventHandler,
        IID_ICoreWebView2DownloadStartingEventHandler,
        IID_ICoreWebView2AcceleratorKeyPressedEventHandler,
        IID_ICoreWebView2ProcessFailedEventHandler,
        IID_ICoreWebView2TrySuspendCompletedHandler,
    };
    expectEachAnswersItsIid<
        ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
        ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
        ICoreWebView2WebResourceRequestedEventHandler, ICoreWebView2WebMessageReceivedEventHandler,
        ICoreWebView2NavigationStartingEventHandler, ICoreWebView2NewWindowRequestedEventHandler,
        ICoreWebView2PermissionRequestedEventHandler, ICoreWebView2DownloadStartingEventHandler,
        ICoreWebView2AcceleratorKeyPressedEventHandler, ICoreWebView2ProcessFailedEventHandler,
        ICoreWebView2TrySuspendCompletedHandler>(iids);
}

TEST(Callback, InvokePassesArgumentsAndReturnsTheClosureResult) {
    // A made-up address that is only compared. The handler has to pass it on untouched, because
    // calling a method through it would crash.
    auto* fakeEnvironment = reinterpret_cast<ICoreWebView2Environment*>(0x1000);
    HRESULT seenResult = S_OK;
    ICoreWebView2Environment* seenEnvironment = nullptr;
    auto* handler = makeCallback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
        [&](HRESULT result, ICoreWebView2Environment* environment) {
            seenResult = result;
            seenEnvironment = environment;
            // S_FALSE is a success code other than S_OK, so the test can tell the closure's own
            // result from a fixed one.
            return S_FALSE;
        });
    EXPECT_EQ(handler->Invoke(E_INVALIDARG, fakeEnvironment), S_FALSE);
    EXPECT_EQ(seenResult, E_INVALIDARG);
    EXPECT_EQ(seenEnvironment, fakeEnvironment);
    handler->Release();
}

// A plain function cannot capture, so its calls are counted in a global, which the test resets
// before use.
int webMessageCalls = 0;
HRESULT countWebMessage(ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs*) {
    ++webMessageCalls;
    return S_OK;
}

TEST(Callback, PlainFunctionsServeAsHandlersAndNullGivesAnEmptyOne) {
    webMessageCalls = 0;
    auto* message = makeCallback<ICoreWebView2WebMessageReceivedEventHandler>(countWebMessage);
    EXPECT_EQ(message->Invoke(nullptr, nullptr), S_OK);
    EXPECT_EQ(webMessageCalls, 1);
    message->Release();

    // Typed null function pointers, unlike the bare nullptr used above, take the same route as
    // countWebMessage and must still be recognised as empty.
    HRESULT (*noMessage)(ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs*) = nullptr;
    HRESULT (*noResource)(ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs*) = nullptr;
    auto* emptyMessage = makeCallback<ICoreWebView2WebMessageReceivedEventHandler>(noMessage);
    auto* emptyResource = makeCallback<ICoreWebView2WebResourceRequestedEventHandler>(noResource);
    // The second round shows that a failed call leaves the empty handler usable.
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(emptyMessage->Invoke(nullptr, nullptr), E_FAIL);
        EXPECT_EQ(emptyResource->Invoke(nullptr, nullptr), E_FAIL);
    }
    EXPECT_EQ(emptyMessage->Release(), 0u);
    EXPECT_EQ(emptyResource->Release(), 0u);
}

TEST(Callback, AThrowingClosureFailsThatCallOnlyAndStaysUsable) {
    int calls = 0;
    // A C++ exception must not cross the COM boundary into the caller, so Invoke turns it into
    // E_FAIL. The int thrown on the second call shows that catching std::exception alone would not
    // do.
    auto* handler = makeCallback<ICoreWebView2ProcessFailedEventHandler>(
        [&](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs*) -> HRESULT {
            ++calls;
            if (calls == 1) throw std::runtime_error("first");
            if (calls == 2) throw 42;  // not even a std::exception
            return S_OK;
        });
    EXPECT_EQ(handler->Invoke(nullptr, nullptr), E_FAIL);
    EXPECT_EQ(handler->Invoke(nullptr, nullptr), E_FAIL);
    EXPECT_EQ(handler->Invoke(nullptr, nullptr), S_OK);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(refCount(handler), 1u);
    handler->Release();
}

// Counts its own destruction. It is held by a shared_ptr, so copying or moving the closure while
// the handler is built does not add to the count.
struct Probe {
    int* destroyed;
    ~Probe() { ++*destroyed; }
};

TEST(Callback, CapturedValuesDieOnceAtTheFinalRelease) {
    int destroyed = 0;
    std::shared_ptr<Probe> probe(new Probe{&destroyed});
    auto* handler = makeCallback<ICoreWebView2NewWindowRequestedEventHandler>(
        [probe = std::move(probe)](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs*) {
            return probe ? S_OK : E_FAIL;
        });

    EXPECT_EQ(handler->AddRef(), 2u);   // WebView2 takes its reference
    EXPECT_EQ(handler->Release(), 1u);  // the creator lets go at once
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(handler->Invoke(nullptr, nullptr), S_OK);
    // Moving the pointer into the closure left the handler as sole owner, so this release must
    // destroy the probe exactly once.
    EXPECT_EQ(handler->Release(), 0u);
    EXPECT_EQ(destroyed, 1);
}

TEST(TryQueryInterface, NullSourceLeavesOutAlone) {
    auto* held = makeSuspendHandler();
    // Borrowed without an AddRef. If the helper released it despite the null source, the count of
    // 1 expected below would no longer hold.
    IUnknown* out = held;
    EXPECT_FALSE(tryQueryInterface(nullptr, IID_IUnknown, out));
    EXPECT_EQ(out, held);
    EXPECT_EQ(refCount(held), 1u);
    held->Release();
}

TEST(TryQueryInterface, ReleasesWhatOutHeldThenQueries) {
    auto* source = makeSuspendHandler();
    auto* held = makeSuspendHandler();
    // Now held has two references: one moves into out and is released by the helper, the other
    // keeps the object alive so that its count can still be read.
    held->AddRef();  // this reference moves into `out`
    IUnknown* out = held;

    EXPECT_TRUE(tryQueryInterface(source, IID_ICoreWebView2TrySuspendCompletedHandler, out));
    EXPECT_EQ(out, static_cast<IUnknown*>(source));
    EXPECT_EQ(refCount(source), 2u);
    EXPECT_EQ(refCount(held), 1u);

    // A failed query also gives up what out held: source falls from 2 references to 1 and out
    // becomes null, leaving no stale pointer behind.
    EXPECT_FALSE(tryQueryInterface(source, IID_ICoreWebView2_3, out));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(refCount(source), 1u);

    held->Release();
    source->Release();
}

}  // namespace
