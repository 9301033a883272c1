/*
 * Two stateless checks on a path: whether its name looks like a document, and whether a given way
 * of opening suits the place it lies in.
 */
#include "document/document_rules.h"

#include <array>
#include <string_view>

#include "document/paths.h"

namespace quorva {

bool hasDocumentExtension(const std::u16string& path) {
    static constexpr std::array<std::u16string_view, 5> EXTENSIONS = {u".md", u".markdown", u".mdown", u".mkd",
                                                                      u".txt"};
    const std::u16string name = toLowerCase(fileName(path));
    // Only the part from the last dot counts: "notes.md" passes, "notes.md.bak" does not, and a
    // trailing dot leaves ".", which is refused.
    const std::size_t dot = name.rfind(u'.');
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

}  // namespace quorva
