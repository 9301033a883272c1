/*
 * Moves the settings and the recent list between the application state and their file. Saving
 * turns the state into text and hands it to a writer; saveSettings then waits for that writer,
 * while addRecent returns at once.
 */
#include "actions/settings_store.h"

#include "actions/app_state.h"
#include "document/file_access.h"
#include "platform/process.h"
#include "settings/settings_file.h"

namespace quorva {

namespace {

std::u16string decimal(std::uint32_t value) {
    std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// The text as the settings stand now, to the writer's thread.
void handOver() {
    if (app.dataDir.empty()) return;
    const std::optional<std::string> text = settingsText(app.settings, app.recent);
    if (!text) return;
    // The process id keeps two running instances off the same temporary file: process 1234 uses
    // "settings.json.1234.tmp".
    app.settingsWriter.replace(app.settingsPath,
                               app.settingsPath + u"." + decimal(platform::currentProcessId()) + u".tmp", *text);
}

}  // namespace

void loadSettings() {
    std::string bytes;
    if (!readWholeFile(app.settingsPath, SETTINGS_FILE_LIMIT, bytes, nullptr, {})) return;
    readSettingsText(bytes, app.settings, app.recent);
}

void saveSettings() {
    handOver();
    app.settingsWriter.finish();
}

void addRecent(const std::u16string& path) {
    app.recent = withRecent(app.recent, path);
    handOver();
}

}  // namespace quorva
