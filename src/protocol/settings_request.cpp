#include "protocol/settings_request.h"

#include <vector>

#include "app/app_state.h"
#include "app/presentation.h"
#include "app/window_messages.h"
#include "persist/settings_depth.h"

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

bool fitsSettingsLimit(const nlohmann::json& settings) {
    if (!hasAtMostValues(settings, MAX_SETTINGS_BYTES) || !nestsAtMost(settings, MAX_SETTINGS_DEPTH))
        return false;
    const std::string text = settings.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text.size() <= MAX_SETTINGS_BYTES;
}

}  // namespace

void acceptSettings(const nlohmann::json& message) {
    const auto settings = message.find("settings");
    if (settings == message.end() || !settings->is_object() || !fitsSettingsLimit(*settings)) return;
    app.settings = *settings;
    applySettings();
    platform::setTimer(app.window, TIMER_SAVE_SETTINGS, TIMER_SAVE_SETTINGS_DELAY_MS);
}

}  // namespace quorva
