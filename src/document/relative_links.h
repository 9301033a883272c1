// Relative paths taken from the page: links between documents, image paths of the document
// origin and the resource keys of a snapshot. Only plain paths that stay below their folder
// are accepted.
#pragma once
#include <string>

namespace quorva {

// Percent-escapes decoded as UTF-8 ("+" stays "+"); empty when an escape is broken, would
// produce NUL or invalid UTF-8, or the result is empty.
std::u16string percentDecode(const std::u16string& text);

// The decoded path with "\" separators ("." and empty components still in it), or empty
// when it is rooted, holds ":", "?" or NUL, climbs with "..", or has a component ending in
// "." or a space.
std::u16string relativeLinkPath(const std::u16string& text);

// relativeLinkPath reduced to its components joined by single "\", each a valid name;
// empty when refused or nothing remains.
std::u16string normalizeRelativePath(const std::u16string& text);

}  // namespace quorva
