// What changes around the window whenever another document becomes current, by loading or
// by a step through the history.
#pragma once

namespace quorva {

// Drops a pending automatic reload and the watch of the document being left; notices
// still on their way carry the old generation and are ignored.
void stopWatchingCurrentDocument();

// "<file name> — Kestrune"
void showCurrentDocumentTitle();

// Watches the current document when automatic reloads are on for it.
void watchCurrentDocument();

}  // namespace quorva
