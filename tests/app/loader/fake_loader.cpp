// A browser loader whose factory only records the call and keeps the completion handler,
// so the test completes the environment itself.
#include "fake_loader.h"

namespace {

FakeLoaderState state;

}  // namespace

extern "C" FakeLoaderState* fakeLoaderState() { return &state; }

extern "C" HRESULT CreateCoreWebView2EnvironmentWithOptions(
    LPCWSTR browserExecutableFolder, LPCWSTR userDataFolder, ICoreWebView2EnvironmentOptions* environmentOptions,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* environmentCreatedHandler) {
    ++state.calls;
    state.browserFolderGiven = browserExecutableFolder != nullptr;
    state.optionsGiven = environmentOptions != nullptr;
    state.userDataFolder = userDataFolder ? userDataFolder : u"";
    if (environmentCreatedHandler) {
        environmentCreatedHandler->AddRef();
        if (state.handler) state.handler->Release();
        state.handler = environmentCreatedHandler;
    }
    return state.result;
}
