// One loaded document, as the history keeps it.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "resources/snapshot.h"

namespace quorva {

struct DocumentRecord {
    std::u16string path;            // canonical path of the document
    std::u16string folder;          // what relative links and images resolve against
    std::u16string resolvedFolder;  // the folder's real location; empty disables containment
    nlohmann::json message = nlohmann::json::object();  // the `document` message
    snapshot::Snapshot snapshot;    // gets an id only for WSL documents
    bool isWsl = false;
};

// Why a load happens.
enum class OpenMode : std::uint32_t { Normal = 0, ManualReload = 1, RelativeLink = 2, AutoReload = 3 };

}  // namespace quorva
