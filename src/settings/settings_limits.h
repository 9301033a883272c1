// How large and how deeply nested the settings object may be, on load and when the page
// replaces it.
#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>

namespace quorva {

// Arrays and objects, the settings object itself included. The saved file indents every
// level by two more spaces on the opening and the closing line, so a chain 255 deep already
// needs more than the 128 KiB the file may hold: deeper settings could never be saved, and
// indenting them would cost time and memory that grow with the square of the depth.
inline constexpr std::size_t MAX_SETTINGS_DEPTH = 254;

// Whether `value` nests at most `limit` arrays and objects, counting itself. Without
// recursion, so any depth is safe to ask about.
bool nestsAtMost(const nlohmann::json& value, std::size_t limit);

// The compact serialisation of settings the page sends, in bytes.
inline constexpr std::size_t MAX_SETTINGS_BYTES = 32'767;

// Whether the settings serialise compactly within MAX_SETTINGS_BYTES and nest no deeper
// than MAX_SETTINGS_DEPTH.
bool fitsSettingsLimit(const nlohmann::json& settings);

}  // namespace quorva
