// The one way a document becomes the current document.
#pragma once
#include <string>

#include "document/document_record.h"

namespace quorva {

// The largest document read, in bytes.
inline constexpr std::uint32_t MAX_DOCUMENT_BYTES = 8'388'608;

// .md, .markdown, .mdown, .mkd, .txt in any letter case, or a name without any ".".
bool hasDocumentExtension(const std::u16string& path);

// Automatic reloads only for local drives: a WSL share is never watched.
bool canOpenInMode(const std::u16string& path, OpenMode mode);

// Reads, decodes and shows the document; reports its own failures to the page and then
// changes nothing. `requiredDirectory`, when given, must contain the file's real location.
void openDocument(const std::u16string& path, OpenMode mode, bool isReload, const std::string& fragment,
                  const std::u16string& requiredDirectory);

}  // namespace quorva
