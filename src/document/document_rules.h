// What may be opened as a document, and how.
#pragma once
#include <cstdint>
#include <string>

namespace quorva {

// The largest document read, in bytes.
inline constexpr std::uint32_t MAX_DOCUMENT_BYTES = 8'388'608;

// Why a load happens.
enum class OpenMode : std::uint32_t { Normal = 0, ManualReload = 1, RelativeLink = 2, AutoReload = 3 };

// Both reloads keep the document's place in the history and leave the recent list alone.
constexpr bool isReload(OpenMode mode) { return mode == OpenMode::ManualReload || mode == OpenMode::AutoReload; }

// .md, .markdown, .mdown, .mkd, .txt in any letter case, or a name without any ".".
bool hasDocumentExtension(const std::u16string& path);

// Automatic reloads only for local drives: a WSL share is never watched.
bool canOpenInMode(const std::u16string& path, OpenMode mode);

}  // namespace quorva
