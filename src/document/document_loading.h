// The one way a document becomes the current document.
#pragma once
#include <string>

#include "document/document_record.h"

namespace quorva {

// Until document loading lands nothing is opened.
inline void openDocument(const std::u16string&, OpenMode, bool, const std::string&,
                         const std::u16string&) {}

}  // namespace quorva
