/*
 * Digs the dropped file's path out of a web message by stepping from the message arguments to
 * their object collection, its first object and that object's file interface. Each step needs the
 * one before, and the first that fails ends the walk with what is known so far.
 */
#include "webview/dropped_file.h"

#include "platform/webview2/WebView2.h"
#include "webview/callback.h"
#include "webview/com_ref.h"
#include "webview/com_string.h"

namespace quorva {

DroppedFile droppedFileOf(ICoreWebView2WebMessageReceivedEventArgs* args) {
    ComRef<ICoreWebView2WebMessageReceivedEventArgs2> args2;
    ComRef<ICoreWebView2ObjectCollectionView> objects;
    if (!tryQueryInterface(args, IID_ICoreWebView2WebMessageReceivedEventArgs2, *args2.put()) || !args2 ||
        FAILED(args2->get_AdditionalObjects(objects.put())) || !objects)
        return {};
    // From here the runtime has shown it supports additional objects, so later failures return a
    // readable result without a path.
    DroppedFile dropped{.readable = true};
    UINT32 count = 0;
    if (FAILED(objects->get_Count(&count))) count = 0;
    if (count == 0) return dropped;
    ComRef<IUnknown> first;
    if (FAILED(objects->GetValueAtIndex(0, first.put())) || !first) return dropped;
    ComRef<ICoreWebView2File> file;
    if (!tryQueryInterface(first.get(), IID_ICoreWebView2File, *file.put()) || !file) return dropped;
    dropped.path = comString([&](LPWSTR* value) { return file->get_Path(value); });
    return dropped;
}

}  // namespace quorva
