#include "actions/document_commands.h"

#include "actions/app_state.h"
#include "actions/document_opening.h"
#include "actions/host_messages.h"
#include "document/paths.h"
#include "platform/encoding/text_encoding.h"
#include "platform/file_dialogs.h"

namespace quorva {

namespace {

// A recent-list element must be an object with a string path; anything else is a broken
// list, reported to the page as a failed request.
std::u16string recentElementPath(const nlohmann::json& element) {
    return toWide(element.at("path").get_ref<const std::string&>(), CP_UTF8, MB_ERR_INVALID_CHARS);
}

}  // namespace

void showOpenDialog() {
    const auto chosen = platform::getOpenFileName({
        .owner = app.window,
        .filters = {{u"Markdown / テキスト", u"*.md;*.markdown;*.mdown;*.mkd;*.txt"}, {u"すべてのファイル", u"*.*"}},
        .title = u"Markdown を開く",
        .flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR,
    });
    if (chosen) openDocument(*chosen, OpenMode::Normal);
}

void reloadCurrentDocument() {
    const std::u16string path = currentDocument().path;
    if (path.empty()) return;
    openDocument(path, OpenMode::ManualReload);
}

void openRecentPath(const std::string& path) {
    const std::u16string requested = toWide(path, CP_UTF8, MB_ERR_INVALID_CHARS);
    for (const nlohmann::json& element : app.recent) {
        // The page only picks an entry; what opens is the path the host stored.
        const std::u16string stored = recentElementPath(element);
        if (samePath(stored, requested)) {
            openDocument(stored, OpenMode::Normal);
            return;
        }
    }
}

void openDroppedFile(const DroppedFile& dropped) {
    if (!dropped.readable) {
        postError(page_text::DROP_UNREADABLE);
        return;
    }
    if (dropped.path) openDocument(*dropped.path, OpenMode::Normal);
}

}  // namespace quorva
