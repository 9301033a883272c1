// What a "drop" message carries on runtimes that attach files to web messages: event
// arguments with an additional-objects collection holding file objects, each answering
// only the interfaces it really has. Like the other fakes, objects are never freed by
// Release, so a test can check that every reference taken was given back.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "support/fake_webview.h"

namespace quorva::test {

struct FakeFile : FakeUnknown<ICoreWebView2File> {
    std::optional<std::u16string> path;  // nothing: get_Path fails

    explicit FakeFile(std::optional<std::u16string> path) : path(std::move(path)) {}
    HRESULT QueryInterface(REFIID iid, void** out) override { return answer(iid, out, {IID_ICoreWebView2File}); }
    HRESULT get_Path(LPWSTR* out) override { return giveString(path, out); }
};

// A dropped item that is no file.
struct FakeOtherObject : FakeUnknown<IUnknown> {
    HRESULT QueryInterface(REFIID iid, void** out) override { return answer(iid, out, {}); }
};

struct FakeObjectCollection : FakeUnknown<ICoreWebView2ObjectCollectionView> {
    std::vector<IUnknown*> objects;
    bool countFails = false;
    bool valueFails = false;

    HRESULT QueryInterface(REFIID iid, void** out) override {
        return answer(iid, out, {IID_ICoreWebView2ObjectCollectionView});
    }
    HRESULT get_Count(UINT32* out) override {
        *out = countFails ? 0xFFFFFFFF : static_cast<UINT32>(objects.size());
        return countFails ? E_FAIL : S_OK;
    }
    HRESULT GetValueAtIndex(UINT32 index, IUnknown** out) override {
        *out = nullptr;
        if (valueFails || index >= objects.size()) return E_INVALIDARG;
        *out = objects[index];
        (*out)->AddRef();
        return S_OK;
    }
};

struct FakeDropArgs : FakeUnknown<ICoreWebView2WebMessageReceivedEventArgs2> {
    std::u16string source = u"https://app.kestrune.invalid/index.html";
    std::u16string json = uR"({"type":"drop"})";
    FakeObjectCollection* objects = nullptr;  // nothing: get_AdditionalObjects gives no collection
    bool objectsFail = false;

    HRESULT QueryInterface(REFIID iid, void** out) override {
        return answer(iid, out,
                      {IID_ICoreWebView2WebMessageReceivedEventArgs, IID_ICoreWebView2WebMessageReceivedEventArgs2});
    }
    HRESULT get_Source(LPWSTR* out) override { return giveString(source, out); }
    HRESULT get_WebMessageAsJson(LPWSTR* out) override { return giveString(json, out); }
    HRESULT get_AdditionalObjects(ICoreWebView2ObjectCollectionView** out) override {
        *out = nullptr;
        if (objectsFail) return E_NOINTERFACE;
        if (objects) {
            objects->AddRef();
            *out = objects;
        }
        return S_OK;
    }
};

}  // namespace quorva::test
