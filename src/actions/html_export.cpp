/*
 * Writes HTML handed over by the page to a file the user picks. exportHtml checks the content
 * first, then prepares the dialog with the name from exportFileName, and writes only after a
 * choice was made. Missing or non-string content and a cancelled dialog end it without a message;
 * the other failures post an error.
 */
#include "actions/html_export.h"

#include "actions/app_state.h"
#include "actions/host_messages.h"
#include "document/file_access.h"
#include "document/paths.h"
#include "platform/encoding/text_encoding.h"
#include "platform/file_dialogs.h"

namespace quorva {

namespace {

constexpr std::size_t MAX_EXPORT_BYTES = 33'554'432;
constexpr std::size_t MAX_NAME_UNITS = 200;
constexpr char16_t DEFAULT_NAME[] = u"document.html";

bool isForbiddenInName(char16_t unit) {
    return unit < 0x20 || std::u16string_view(u"<>:\"/\\|?*").find(unit) != std::u16string_view::npos;
}

}  // namespace

std::u16string exportFileName(const nlohmann::json& message) {
    std::u16string name = DEFAULT_NAME;
    const auto suggested = message.find("name");
    if (suggested != message.end() && suggested->is_string())
        name = fileName(toWide(suggested->get_ref<const std::string&>(), CP_UTF8, MB_ERR_INVALID_CHARS));
    // Replaced one for one, so the length stays the same: a<b> becomes a_b_.
    for (char16_t& unit : name)
        if (isForbiddenInName(unit)) unit = u'_';
    // Checked before the extension is added, so a name of 200 units without it ends up at 205.
    if (name.empty() || name.size() > MAX_NAME_UNITS) name = DEFAULT_NAME;
    // Compared in lower case, so Report.HTML keeps its ending and does not become
    // Report.HTML.html.
    if (!toLowerCase(name).ends_with(u".html")) name += u".html";
    return name;
}

void exportHtml(const nlohmann::json& message) {
    const auto content = message.find("content");
    if (content == message.end() || !content->is_string()) return;
    if (content->get_ref<const std::string&>().size() > MAX_EXPORT_BYTES) {
        postError(page_text::HTML_TOO_LARGE);
        return;
    }
    platform::FileSaveDialog dialog;
    dialog.setOverwritePrompt(true);
    dialog.setFileTypes({{u"HTML", u"*.html"}});
    dialog.setDefaultExtension(u"html");
    dialog.setFileName(exportFileName(message));
    dialog.setTitle(u"HTML として保存");
    // Always the program's folder, never wherever the last save went.
    if (!dialog.setFolder(app.appDir)) {
        postError(page_text::SAVE_FOLDER_UNAVAILABLE);
        return;
    }
    switch (dialog.show(app.window)) {
    case platform::SaveDialogResult::Cancelled: return;
    case platform::SaveDialogResult::Failed: postError(page_text::SAVE_TARGET_UNAVAILABLE); return;
    case platform::SaveDialogResult::Chosen: break;
    }
    if (!writeWholeFile(dialog.chosenPath(), content->get_ref<const std::string&>())) {
        postError(page_text::HTML_NOT_SAVED);
        return;
    }
    postStatus(page_text::HTML_SAVED);
}

}  // namespace quorva
