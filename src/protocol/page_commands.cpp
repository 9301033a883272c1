/*
 * Carries out page requests that need files, the clipboard or the printer. The ways to open a
 * document differ in where the path comes from (dialog, current document, recent list or dropped
 * file), and all end in openDocument. Most requests that cannot be met end silently; a drop whose
 * objects cannot be read is reported to the page.
 */
#include "protocol/page_commands.h"

#include "app/app_state.h"
#include "document/document_loading.h"
#include "document/paths.h"
#include "document/text_encoding.h"
#include "platform/clipboard.h"
#include "platform/file_dialogs.h"
#include "platform/webview2/WebView2.h"
#include "protocol/page_channel.h"
#include "webview/callback.h"
#include "webview/com_ref.h"
#include "webview/com_string.h"

namespace quorva {

namespace {

// Counted in UTF-8 bytes before the text is widened; exactly 16,777,216 bytes still pass.
constexpr std::size_t MAX_CLIPBOARD_BYTES = 16'777'216;

// A recent-list element must be an object with a string path; anything else is a broken
// list, which the dispatcher reports.
std::u16string recentElementPath(const nlohmann::json& element) {
    // Both at and get_ref throw on a wrong shape, and the exception leaves through openRecentPath.
    return toWide(element.at("path").get_ref<const std::string&>(), CP_UTF8, MB_ERR_INVALID_CHARS);
}

}  // namespace

void showOpenDialog() {
    // The flags make the dialog insist on an existing file and folder, and keep browsing from
    // changing the current directory of the process.
    const auto chosen = platform::getOpenFileName({
        .owner = app.window,
        .filters = {{u"Markdown / テキスト", u"*.md;*.markdown;*.mdown;*.mkd;*.txt"}, {u"すべてのファイル", u"*.*"}},
        .title = u"Markdown を開く",
        .flags = platform::OFN_FILEMUSTEXIST | platform::OFN_PATHMUSTEXIST | platform::OFN_NOCHANGEDIR,
    });
    if (chosen) openDocument(*chosen, OpenMode::Normal, false, {}, {});
}

void reloadCurrentDocument() {
    // A copy of the path, so it stays valid even if opening replaces the current document's
    // record.
    const std::u16string path = currentDocument().path;
    if (path.empty()) return;
    openDocument(path, OpenMode::ManualReload, true, {}, {});
}

void openRecentPath(const std::string& path) {
    const std::u16string requested = toWide(path, CP_UTF8, MB_ERR_INVALID_CHARS);
    for (const nlohmann::json& element : app.recent) {
        // The page only picks an entry; what opens is the path the host stored.
        const std::u16string stored = recentElementPath(element);
        // The search stops at the first match, so a broken element stops the request when it comes
        // before the match and goes unnoticed after it. Returning right after the open also keeps
        // the loop from going on over a list that opening may have changed.
        if (samePath(stored, requested)) {
            openDocument(stored, OpenMode::Normal, false, {}, {});
            return;
        }
    }
}

void openDroppedFile(ICoreWebView2WebMessageReceivedEventArgs* args) {
    ComRef<ICoreWebView2WebMessageReceivedEventArgs2> args2;
    ComRef<ICoreWebView2ObjectCollectionView> objects;
    // The attached objects are reached through the second version of the args interface, which an
    // older runtime may lack; that case is reported like a failed call.
    if (!tryQueryInterface(args, IID_ICoreWebView2WebMessageReceivedEventArgs2, *args2.put()) || !args2 ||
        FAILED(args2->get_AdditionalObjects(objects.put())) || !objects) {
        postError(page_text::DROP_UNREADABLE);
        return;
    }
    UINT32 count = 0;
    // A failed count is treated as zero, so it ends as quietly as a drop with nothing attached.
    if (FAILED(objects->get_Count(&count))) count = 0;
    if (count == 0) return;
    ComRef<IUnknown> first;
    if (FAILED(objects->GetValueAtIndex(0, first.put())) || !first) return;
    ComRef<ICoreWebView2File> file;
    // An attached object need not be a file; another kind fails this query and is ignored.
    if (!tryQueryInterface(first.get(), IID_ICoreWebView2File, *file.put()) || !file) return;
    const auto path = comString([&](LPWSTR* value) { return file->get_Path(value); });
    if (path) openDocument(*path, OpenMode::Normal, false, {}, {});
}

void copyToClipboard(const std::string& text) {
    if (text.size() > MAX_CLIPBOARD_BYTES) return;
    platform::setClipboardText(app.window, toWide(text, CP_UTF8, MB_ERR_INVALID_CHARS));
}

void printPage() {
    if (!app.webView) return;
    ComRef<ICoreWebView2_16> webView16;
    // The choice depends on whether the interface exists; a failure of ShowPrintUI itself does not
    // lead to the script.
    if (tryQueryInterface(app.webView, IID_ICoreWebView2_16, *webView16.put()) && webView16)
        webView16->ShowPrintUI(COREWEBVIEW2_PRINT_DIALOG_KIND_BROWSER);
    else
        app.webView->ExecuteScript(u"window.print()", nullptr);
}

}  // namespace quorva
