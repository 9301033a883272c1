// settings.json as text: the page's settings object and the recent-documents list.
#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace quorva {

inline constexpr std::size_t SETTINGS_FILE_LIMIT = 131'072;
inline constexpr std::size_t RECENT_LIMIT = 12;

// Takes over what the file's text holds: its settings object replaces `settings` when it
// nests no deeper than settings may, and each recent entry whose path is valid is appended
// to `recent`, rebuilt from its canonical path, up to the limit. Any fault leaves what was
// taken so far.
void readSettingsText(const std::string& bytes, nlohmann::json& settings, nlohmann::json& recent);

// {"version": 1, "settings", "recent"} indented by two spaces; nothing when it cannot be
// written as UTF-8 or exceeds the file limit.
std::optional<std::string> settingsText(const nlohmann::json& settings, const nlohmann::json& recent);

// The list with the path at its head, the same path (as samePath compares) no longer
// further down, and at most the limit long. Throws on an entry without a string path.
nlohmann::json withRecent(const nlohmann::json& list, const std::u16string& path);

}  // namespace quorva
