/*
 * Gives the host a posted message through COM getters. The arguments object keeps the message's
 * strings and file list; strings go out as CoTaskMem copies, and the files are wrapped in COM
 * objects only when the collection is asked for.
 */
#include "platform/webview2/chromium/web_message_args.h"

#include "platform/webview2/chromium/co_task_string.h"

namespace quorva::platform::chromium {

HRESULT WebFile::get_Path(LPWSTR* value) { return copyToCoTaskMemory(path, value); }

ObjectCollectionView::ObjectCollectionView(const AdditionalFiles& files) {
    // A missing file keeps its place as a null reference, so indexes and count still agree with
    // the page's list.
    for (const auto& file : files)
        items.push_back(file ? ComRef<WebFile>::adopt(new WebFile(*file)) : ComRef<WebFile>());
}

HRESULT ObjectCollectionView::get_Count(UINT32* value) {
    if (value == nullptr) return E_POINTER;
    *value = static_cast<UINT32>(items.size());
    return S_OK;
}

HRESULT ObjectCollectionView::GetValueAtIndex(UINT32 index, IUnknown** value) {
    if (value == nullptr) return E_POINTER;
    *value = nullptr;
    if (index >= items.size()) return E_INVALIDARG;
    *value = items[index].copy();
    return S_OK;
}

HRESULT WebMessageReceivedArgs::get_Source(LPWSTR* value) {
    return copyToCoTaskMemory(source, value);
}

HRESULT WebMessageReceivedArgs::get_WebMessageAsJson(LPWSTR* value) {
    return copyToCoTaskMemory(json, value);
}

HRESULT WebMessageReceivedArgs::get_AdditionalObjects(ICoreWebView2ObjectCollectionView** value) {
    // Each call builds a new collection, so two calls return different objects for the same files.
    if (value == nullptr) return E_POINTER;
    *value = new ObjectCollectionView(files);
    return S_OK;
}

}  // namespace quorva::platform::chromium
