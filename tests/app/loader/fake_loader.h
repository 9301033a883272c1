// The stand-in browser loader's state, shared by the library and the test that loads the
// same library: what its factory saw and what it answers.
#pragma once
#include <string>

#include "platform/webview2/WebView2.h"

struct FakeLoaderState {
    HRESULT result = S_OK;  // what the factory returns
    int calls = 0;
    bool browserFolderGiven = false;
    bool optionsGiven = false;
    std::u16string userDataFolder;
    // The completion handler with the reference the factory took; the test releases it.
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler = nullptr;
};

// The export "fakeLoaderState".
using FakeLoaderStateFunction = FakeLoaderState* (*)();
