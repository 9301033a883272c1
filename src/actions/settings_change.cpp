/*
 * Checks the page's settings, then replaces, applies and schedules them for saving.
 */
#include "actions/settings_change.h"

#include "actions/app_state.h"
#include "actions/presentation.h"
#include "actions/window_messages.h"
#include "settings/settings_limits.h"

namespace quorva {

void acceptSettings(const nlohmann::json& message) {
    const auto settings = message.find("settings");
    if (settings == message.end() || !settings->is_object() || !fitsSettingsLimit(*settings)) return;
    app.settings = *settings;
    applySettings();
    // Setting the same timer again restarts it, so changes in quick succession end in one save.
    platform::setTimer(app.window, TIMER_SAVE_SETTINGS, TIMER_SAVE_SETTINGS_DELAY_MS);
}

}  // namespace quorva
