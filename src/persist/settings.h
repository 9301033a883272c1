// settings.json: the page's settings object and the recent-documents list.
#pragma once
#include <cstddef>
#include <string>

namespace quorva {

inline constexpr std::size_t SETTINGS_FILE_LIMIT = 131'072;
inline constexpr std::size_t RECENT_LIMIT = 12;

// Replaces the defaults with what the file holds; any fault leaves what was taken so far.
void loadSettings();

// Writes a temporary file and moves it over the old one, so the file on disk is either the
// old or the complete new one. Failures are silent.
void saveSettings();

// Puts a freshly opened document at the head of the list and saves.
void addRecent(const std::u16string& path);

}  // namespace quorva
