/*
 * Fills the current document's snapshot with the images the page names. Each address is reduced to
 * a path relative to the document's folder, the snapshot gets those paths together with a loader
 * that reads the files, and the page is told how many images are unavailable. The history entry is
 * then weighed again and the navigation state posted.
 */
#include "actions/resource_preparation.h"

#include <algorithm>
#include <string>
#include <vector>

#include "actions/app_state.h"
#include "actions/history_stepping.h"
#include "actions/host_messages.h"
#include "actions/page_requests.h"
#include "document/file_access.h"
#include "document/paths.h"
#include "document/relative_links.h"
#include "platform/encoding/text_encoding.h"
#include "resources/mime_types.h"
#include "resources/origins.h"

namespace quorva {

namespace {

// Reads images below the document's real folder only; the copies keep the loader
// independent of the record it fills.
snapshot::Loader folderLoader(std::u16string folder, std::u16string resolvedFolder) {
    return [folder = std::move(folder), resolvedFolder = std::move(resolvedFolder)](
               const std::u16string& key, std::uint64_t budget) -> std::optional<snapshot::Resource> {
        // Without a known real folder there is nothing to check a file against, so no image is
        // read.
        if (resolvedFolder.empty()) return std::nullopt;
        const std::u16string file = fullPath(folder + u"\\" + key);
        // The type is settled from the path alone, so a file of an unaccepted type is never
        // opened.
        std::u16string type = mimeTypeForPath(file, true);
        if (file.empty() || type.empty()) return std::nullopt;
        // Opened through links only once they were seen to stay in the folder.
        const std::u16string inside = resolveInside(resolvedFolder, key);
        std::string bytes;
        if (inside.empty() ||
            !readWholeFile(inside, static_cast<std::uint32_t>(budget), bytes, nullptr, resolvedFolder))
            return std::nullopt;
        return snapshot::Resource{std::move(type), std::move(bytes)};
    };
}

void postPrepared(const std::string& id, std::uint64_t unavailable) {
    postToPage(host_message::resourcesPrepared(id, unavailable));
}

}  // namespace

void prepareResources(const nlohmann::json& message) {
    const std::string id = stringMember(message, "snapshotId");
    const auto list = message.find("resources");
    const bool hasList = list != message.end() && list->is_array();
    const std::uint64_t count = hasList ? list->size() : 0;

    DocumentRecord& document = currentDocument();
    // A request for a snapshot that is no longer the current one is answered without touching the
    // record: with 3 listed images it reports 3 unavailable.
    if (!document.isWsl || id.empty() || id != document.snapshot.id) {
        postPrepared(id, count);
        return;
    }
    const std::u16string prefix = snapshotBaseUrl(toWide(id, CP_UTF8, MB_ERR_INVALID_CHARS));
    // A missing list counts as one failure, so that the answer does not look like a success.
    std::uint64_t rejected = hasList ? 0 : 1;
    std::vector<std::u16string> keys;
    if (hasList) {
        for (const nlohmann::json& element : *list) {
            std::u16string url = element.is_string()
                                     ? toWide(element.get_ref<const std::string&>(), CP_UTF8, MB_ERR_INVALID_CHARS)
                                     : std::u16string();
            // The prefix is built from the snapshot id, so an address outside this snapshot is
            // rejected rather than read.
            if (!element.is_string() || !url.starts_with(prefix)) {
                ++rejected;
                continue;
            }
            std::u16string rest = url.substr(prefix.size());
            // Cuts off query and fragment: in "a/b.png?v=2" the first match is at 7, leaving
            // "a/b.png". With no match the position is npos, and min keeps the full length.
            rest.resize(std::min(rest.find_first_of(u"#?"), rest.size()));
            std::u16string key = normalizeRelativePath(rest);
            if (key.empty())
                ++rejected;
            else
                keys.push_back(std::move(key));
        }
    }
    const std::uint64_t unavailable =
        document.snapshot.prepare(id, keys, folderLoader(document.folder, document.resolvedFolder), rejected);
    // Comes after prepare, because the loaded bytes belong to the record being weighed.
    app.history.setCurrentWeight(entryWeight(document));
    postPrepared(id, unavailable);
    postNavigation();
}

}  // namespace quorva
