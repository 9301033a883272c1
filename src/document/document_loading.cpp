/*
 * Takes a path through checks, reading and decoding to a finished DocumentRecord, then makes that
 * record the current history entry and sends it to the page. Every early return in openDocument
 * comes before the first change to the history, so a failed load leaves the shown document as it
 * was. The page message is built once and stored in the record, which lets the history show the
 * document again without reading the file.
 */
#include "document/document_loading.h"

#include <array>
#include <string_view>

#include "app/app_state.h"
#include "document/document_switch.h"
#include "document/history_navigation.h"
#include "document/paths.h"
#include "document/text_decoding.h"
#include "document/text_encoding.h"
#include "persist/settings.h"
#include "protocol/page_channel.h"
#include "resources/origins.h"

namespace quorva {

namespace {

constexpr std::uint64_t SNAPSHOT_WINDOW_MS = 10'000;

bool isWslPath(const std::u16string& path) { return classifyPath(path).kind == PathKind::Wsl; }

nlohmann::json documentMessage(const DocumentRecord& record, std::string&& text, std::string&& encoding,
                               bool isReload, const std::string& fragment) {
    nlohmann::json message = {
        {"type", "document"},
        {"path", toUtf8(record.path)},
        {"name", toUtf8(fileName(record.path))},
        {"content", std::move(text)},
        {"encoding", std::move(encoding)},
        {"modified", isReload},
        {"manualReload", record.isWsl},
    };
    // Images normally resolve against the document origin; a WSL document gets a base URL of its
    // own, built from its snapshot id.
    std::u16string imageBase = DOCUMENT_ORIGIN;
    if (record.isWsl) {
        message["snapshotId"] = record.snapshot.id;
        imageBase = snapshotBaseUrl(toWide(record.snapshot.id, CP_UTF8, 0));
        if (record.resolvedFolder.empty()) {
            message["resourceWarning"] = page_text::FOLDER_UNCHECKED.text;
            message["resourceWarningCode"] = page_text::FOLDER_UNCHECKED.code;
        }
    }
    message["imageBaseUrl"] = toUtf8(imageBase);
    if (!fragment.empty()) message["fragment"] = fragment;
    return message;
}

}  // namespace

bool hasDocumentExtension(const std::u16string& path) {
    static constexpr std::array<std::u16string_view, 5> EXTENSIONS = {u".md", u".markdown", u".mdown", u".mkd",
                                                                      u".txt"};
    const std::u16string name = toLowerCase(fileName(path));
    const std::size_t dot = name.rfind(u'.');
    // The last dot decides: "Notes.MD" gives ".md" and passes, "a.md.bak" gives ".bak" and fails,
    // "README" has no dot and passes.
    if (dot == std::u16string::npos) return true;
    const std::u16string_view extension = std::u16string_view(name).substr(dot);
    for (std::u16string_view accepted : EXTENSIONS)
        if (extension == accepted) return true;
    return false;
}

bool canOpenInMode(const std::u16string& path, OpenMode mode) {
    const PathKind kind = classifyPath(path).kind;
    if (kind == PathKind::Invalid) return false;
    switch (mode) {
    case OpenMode::Normal:
    case OpenMode::ManualReload:
    case OpenMode::RelativeLink: return true;
    case OpenMode::AutoReload: return kind == PathKind::LocalDrive;
    }
    // Reached only by a value outside the enumerators.
    return false;
}

void openDocument(const std::u16string& path, OpenMode mode, bool isReload, const std::string& fragment,
                  const std::u16string& requiredDirectory) {
    const std::u16string p = fullPath(path);
    if (p.empty() || !hasDocumentExtension(p)) {
        postError(page_text::NOT_A_DOCUMENT);
        return;
    }
    if (!canOpenInMode(p, mode)) return;
    // The path check above cannot see that a local path leads into WSL through a link, but the
    // loaded record knows it.
    if (mode == OpenMode::AutoReload && currentDocument().isWsl) return;

    std::string bytes;
    std::u16string finalFilePath;
    if (!readWholeFile(p, MAX_DOCUMENT_BYTES, bytes, &finalFilePath, requiredDirectory)) {
        postError(page_text::CANNOT_READ_FILE);
        return;
    }
    std::string text;
    std::string encoding;
    if (!decodeText(bytes, text, encoding)) {
        postError(page_text::NOT_TEXT);
        return;
    }
    // Swapping with an empty string gives the memory back at once, where clear() could keep the
    // capacity while the message is built.
    std::string().swap(bytes);

    DocumentRecord record;
    record.path = p;
    record.folder = parentDirectory(p);
    record.resolvedFolder = finalPath(record.folder);
    // One WSL location among the given path, the opened file and the resolved folder is enough, so
    // a local link into WSL counts too.
    record.isWsl = isWslPath(p) || isWslPath(finalFilePath) || isWslPath(record.resolvedFolder);
    // A reload replaces the entry only if the same file is still current; otherwise it becomes a
    // new visit.
    const bool replace = (mode == OpenMode::ManualReload || mode == OpenMode::AutoReload) &&
                         samePath(currentDocument().path, p);
    if (record.isWsl) {
        // The counter gives each WSL load a new id, and so a new image base URL.
        ++app.snapshotCounter;
        record.snapshot.reset(std::to_string(app.snapshotCounter), SNAPSHOT_WINDOW_MS);
        if (mode == OpenMode::AutoReload) record.snapshot.seal();
    }
    if (!isReload) addRecent(p);
    // Must follow the snapshot reset, because the message carries the snapshot id. The weight is
    // taken next, while the record still holds its text.
    record.message = documentMessage(record, std::move(text), std::move(encoding), isReload, fragment);
    const std::uint64_t weight = entryWeight(record);

    // Seals the outgoing document, so it has to come before the push changes which one is current.
    currentDocument().snapshot.seal();
    app.history.pushDocument(std::move(record), weight, replace);
    stopWatchingCurrentDocument();
    showCurrentDocumentTitle();
    // Sends whatever the history holds as current, hence after the push.
    postCurrentDocument(false);
    watchCurrentDocument();
}

}  // namespace quorva
