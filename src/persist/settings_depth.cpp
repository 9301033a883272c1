/*
 * Checks JSON nesting depth with an explicit stack, so a deep value cannot exhaust the call stack.
 */
#include "persist/settings_depth.h"

#include <utility>
#include <vector>

namespace quorva {

bool nestsAtMost(const nlohmann::json& value, std::size_t limit) {
    std::vector<std::pair<const nlohmann::json*, std::size_t>> pending{{&value, 1}};
    while (!pending.empty()) {
        const auto [current, depth] = pending.back();
        pending.pop_back();
        if (!current->is_structured()) continue;
        // Only arrays and objects count: with limit 1, [5] passes but [[5]] fails at depth 2.
        if (depth > limit) return false;
        for (const nlohmann::json& child : *current) pending.emplace_back(&child, depth + 1);
    }
    return true;
}

}  // namespace quorva
