// The one way a document becomes the current document.
#pragma once
#include <string>

#include "document/document_rules.h"

namespace quorva {

struct OpenOptions {
    std::string fragment = {};   // where the page scrolls to, as the link named it
    std::u16string within = {};  // when given, a folder that must contain the file's real location
};

// Reads, decodes and shows the document; reports its own failures to the page and then
// changes nothing.
void openDocument(const std::u16string& path, OpenMode mode, const OpenOptions& options = {});

}  // namespace quorva
