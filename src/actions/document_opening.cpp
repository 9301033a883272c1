/*
 * Turns a path into the current document in two stages. First the path and mode are checked and
 * the file is read and decoded, with a return at the first failure. Then a record with its
 * finished page message is built, pushed into the history and shown, and the watch moves from the
 * old document to the new one.
 */
#include "actions/document_opening.h"

#include "actions/app_state.h"
#include "actions/document_switch.h"
#include "actions/history_stepping.h"
#include "actions/host_messages.h"
#include "actions/settings_store.h"
#include "document/file_access.h"
#include "document/paths.h"
#include "document/text_decoding.h"

namespace quorva {

namespace {

constexpr std::uint64_t SNAPSHOT_WINDOW_MS = 10'000;

bool isWslPath(const std::u16string& path) { return classifyPath(path).kind == PathKind::Wsl; }

}  // namespace

void openDocument(const std::u16string& path, OpenMode mode, const OpenOptions& options) {
    const std::u16string p = fullPath(path);
    if (p.empty() || !hasDocumentExtension(p)) {
        postError(page_text::NOT_A_DOCUMENT);
        return;
    }
    if (!canOpenInMode(p, mode)) return;
    if (mode == OpenMode::AutoReload && currentDocument().isWsl) return;

    std::string bytes;
    std::u16string finalFilePath;
    if (!readWholeFile(p, MAX_DOCUMENT_BYTES, bytes, &finalFilePath, options.within)) {
        postError(page_text::CANNOT_READ_FILE);
        return;
    }
    std::string text;
    std::string encoding;
    if (!decodeText(bytes, text, encoding)) {
        postError(page_text::NOT_TEXT);
        return;
    }
    std::string().swap(bytes);

    DocumentRecord record;
    record.path = p;
    record.folder = parentDirectory(p);
    record.resolvedFolder = finalPath(record.folder);
    // One match is enough: a path that looks local can still lead to WSL through the file's or the
    // folder's real location.
    record.isWsl = isWslPath(p) || isWslPath(finalFilePath) || isWslPath(record.resolvedFolder);
    const bool replace = isReload(mode) && samePath(currentDocument().path, p);
    if (record.isWsl) {
        ++app.snapshotCounter;
        record.snapshot.reset(std::to_string(app.snapshotCounter), SNAPSHOT_WINDOW_MS);
        if (mode == OpenMode::AutoReload) record.snapshot.seal();
    }
    if (!isReload(mode)) addRecent(p);
    record.message = host_message::document(record, std::move(text), std::move(encoding), isReload(mode),
                                            options.fragment);
    // Taken before the push, because the record is moved from there.
    const std::uint64_t weight = entryWeight(record);

    // Must come before the push; afterwards currentDocument() is the new record, whose snapshot
    // would be sealed instead.
    currentDocument().snapshot.seal();
    app.history.pushDocument(std::move(record), weight, replace);
    stopWatchingCurrentDocument();
    showCurrentDocumentTitle();
    postCurrentDocument(false);
    watchCurrentDocument();
}

}  // namespace quorva
