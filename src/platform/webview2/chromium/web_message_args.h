// A message the page posted: its JSON, the frame it came from, and the files it carried.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/webview2/WebView2.h"
#include "platform/webview2/chromium/com_object.h"

namespace quorva::platform::chromium {

class WebFile final : public ComObject<ICoreWebView2File, &IID_ICoreWebView2File> {
public:
    explicit WebFile(std::u16string path) : path(std::move(path)) {}
    HRESULT get_Path(LPWSTR* value) override;

private:
    std::u16string path;
};

// Each entry a file (its Windows-form path; empty when the page made the File itself) or
// nothing (null or undefined in the page's list).
using AdditionalFiles = std::vector<std::optional<std::u16string>>;

class ObjectCollectionView final
    : public ComObject<ICoreWebView2ObjectCollectionView, &IID_ICoreWebView2ObjectCollectionView> {
public:
    explicit ObjectCollectionView(const AdditionalFiles& files);
    HRESULT get_Count(UINT32* value) override;
    // A null entry is S_OK with a null value.
    HRESULT GetValueAtIndex(UINT32 index, IUnknown** value) override;

private:
    std::vector<ComRef<WebFile>> items;
};

class WebMessageReceivedArgs final
    : public ComObject<ICoreWebView2WebMessageReceivedEventArgs2,
                       &IID_ICoreWebView2WebMessageReceivedEventArgs,
                       &IID_ICoreWebView2WebMessageReceivedEventArgs2> {
public:
    WebMessageReceivedArgs(std::u16string source, std::u16string json, AdditionalFiles files)
        : source(std::move(source)), json(std::move(json)), files(std::move(files)) {}
    HRESULT get_Source(LPWSTR* value) override;
    HRESULT get_WebMessageAsJson(LPWSTR* value) override;
    // A message posted without additional objects has an empty collection.
    HRESULT get_AdditionalObjects(ICoreWebView2ObjectCollectionView** value) override;

private:
    std::u16string source;
    std::u16string json;
    AdditionalFiles files;
};

}  // namespace quorva::platform::chromium
