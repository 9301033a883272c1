#include "actions/link_following.h"

#include "actions/app_state.h"
#include "actions/document_opening.h"
#include "actions/host_messages.h"
#include "document/handle_closer.h"
#include "document/paths.h"
#include "document/relative_links.h"
#include "platform/encoding/text_encoding.h"

namespace quorva {

void openRelative(const std::string& href) {
    // Copies: opening the target replaces the current document.
    const std::u16string folder = currentDocument().folder;
    const std::u16string resolvedFolder = currentDocument().resolvedFolder;
    if (folder.empty()) return;
    if (resolvedFolder.empty()) {
        postError(page_text::LINK_FOLDER_UNKNOWN);
        return;
    }
    std::u16string link = toWide(href, CP_UTF8, MB_ERR_INVALID_CHARS);
    std::string fragment;
    if (const std::size_t hash = link.find(u'#'); hash != std::u16string::npos) {
        fragment = toUtf8(percentDecode(link.substr(hash + 1)));
        link.resize(hash);
    }
    const std::u16string rel = relativeLinkPath(link);
    if (rel.empty()) {
        postError(page_text::LINK_NOT_RELATIVE);
        return;
    }
    const std::u16string target = fullPath(folder + u"\\" + rel);
    if (target.empty() || !hasDocumentExtension(target)) {
        postError(page_text::LINK_NOT_A_DOCUMENT);
        return;
    }
    // Nothing is opened before the link's route is known to stay in the folder: opening a
    // link that leads to a hung mount would block here.
    const std::u16string inside = resolveInside(resolvedFolder, rel);
    if (inside.empty()) {
        postError(page_text::LINK_NOT_FOUND);
        return;
    }
    // Held open until the document is read, with full sharing so the read is not hindered.
    const HandleCloser handle(platform::createFile(toExtendedPath(inside), platform::FileAccess::FileAttributes,
                                                   platform::FileShare::ReadWriteDelete,
                                                   platform::FileDisposition::OpenExisting));
    if (handle.get() == platform::INVALID_FILE_HANDLE || !isInside(finalPathOfHandle(handle.get()), resolvedFolder)) {
        postError(page_text::LINK_NOT_FOUND);
        return;
    }
    openDocument(target, OpenMode::RelativeLink, {.fragment = fragment, .within = resolvedFolder});
}

}  // namespace quorva
