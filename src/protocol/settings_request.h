// The page's "settings": its settings object replaces the host's, which is applied at once
// and saved a little later.
#pragma once
#include <nlohmann/json.hpp>

namespace quorva {

inline constexpr std::size_t MAX_SETTINGS_BYTES = 32'767;

// Ignored unless `settings` is an object whose compact serialisation fits the limit and
// that nests no deeper than settings may.
void acceptSettings(const nlohmann::json& message);

}  // namespace quorva
