// The settings and the recent list of the application, kept in settings.json.
#pragma once
#include <string>

namespace quorva {

// Replaces the defaults with what the file holds; any fault leaves what was taken so far.
void loadSettings();

// Writes a temporary file and moves it over the old one, so the file on disk is either the
// old or the complete new one; returns once that is done. Failures are silent.
void saveSettings();

// Puts a freshly opened document at the head of the list and saves it in the background
// (app.settingsWriter.finish() waits for that).
void addRecent(const std::u16string& path);

}  // namespace quorva
