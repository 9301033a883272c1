#include "settings/settings_limits.h"

#include <utility>
#include <vector>

namespace quorva {

namespace {

// Every value takes at least one byte of the serialised text, so a value of more values
// than the limit cannot fit. Counting them first, without recursion, keeps a deeply nested
// object away from the recursive serialiser, whose stack it would overflow.
bool hasAtMostValues(const nlohmann::json& root, std::size_t limit) {
    std::vector<const nlohmann::json*> pending{&root};
    std::size_t counted = 1;
    while (!pending.empty()) {
        const nlohmann::json* value = pending.back();
        pending.pop_back();
        if (!value->is_structured()) continue;
        counted += value->size();
        if (counted > limit) return false;
        for (const nlohmann::json& child : *value) pending.push_back(&child);
    }
    return true;
}

}  // namespace

bool nestsAtMost(const nlohmann::json& value, std::size_t limit) {
    std::vector<std::pair<const nlohmann::json*, std::size_t>> pending{{&value, 1}};
    while (!pending.empty()) {
        const auto [current, depth] = pending.back();
        pending.pop_back();
        if (!current->is_structured()) continue;
        if (depth > limit) return false;
        for (const nlohmann::json& child : *current) pending.emplace_back(&child, depth + 1);
    }
    return true;
}

bool fitsSettingsLimit(const nlohmann::json& settings) {
    if (!hasAtMostValues(settings, MAX_SETTINGS_BYTES) || !nestsAtMost(settings, MAX_SETTINGS_DEPTH))
        return false;
    const std::string text = settings.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text.size() <= MAX_SETTINGS_BYTES;
}

}  // namespace quorva
