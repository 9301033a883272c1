// The page's requests that open a document: the open dialog, reload, recent, drop.
#pragma once
#include <string>

#include "actions/dropped_file.h"

namespace quorva {

// The system's open dialog for Markdown and text files; cancelling does nothing.
void showOpenDialog();

// Reads the shown document again, keeping its place in the history.
void reloadCurrentDocument();

// Opens a path only when it is in the recent list.
void openRecentPath(const std::string& path);

// Opens the first file of a "drop"; a runtime that cannot hand out the files is reported.
void openDroppedFile(const DroppedFile& dropped);

}  // namespace quorva
