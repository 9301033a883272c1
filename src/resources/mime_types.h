// The content type of a file by its extension; the table is also the list of the only file
// kinds that are ever served.
#pragma once
#include <string>

namespace quorva {

// Empty when the extension is not in the table, or names no image while `imagesOnly`.
std::u16string mimeTypeForPath(const std::u16string& path, bool imagesOnly);

}  // namespace quorva
