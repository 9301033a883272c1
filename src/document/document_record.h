// One loaded document, as the history keeps it.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "document/snapshot.h"

namespace quorva {

struct DocumentRecord {
    std::u16string path;            // canonical path of the document
    std::u16string folder;          // what relative links and images resolve against
    std::u16string resolvedFolder;  // the folder's real location; empty disables containment
    nlohmann::json message = nlohmann::json::object();  // the `document` message
    snapshot::Snapshot snapshot;    // gets an id only for WSL documents
    bool isWsl = false;
};

}  // namespace quorva
