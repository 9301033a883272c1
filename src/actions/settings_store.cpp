#include "actions/settings_store.h"

#include "actions/app_state.h"
#include "document/file_access.h"
#include "platform/files.h"
#include "platform/process.h"
#include "settings/settings_file.h"

namespace quorva {

namespace {

std::u16string decimal(std::uint32_t value) {
    std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

void loadSettings() {
    std::string bytes;
    if (!readWholeFile(app.settingsPath, SETTINGS_FILE_LIMIT, bytes, nullptr, {})) return;
    readSettingsText(bytes, app.settings, app.recent);
}

void saveSettings() {
    if (app.dataDir.empty()) return;
    const std::optional<std::string> text = settingsText(app.settings, app.recent);
    if (!text) return;
    std::u16string temporary =
        app.settingsPath + u"." + decimal(platform::currentProcessId()) + u".tmp";
    if (!writeWholeFile(temporary, *text)) return;
    if (!platform::moveFileReplace(temporary, app.settingsPath)) platform::deleteFile(temporary);
}

void addRecent(const std::u16string& path) {
    app.recent = withRecent(app.recent, path);
    saveSettings();
}

}  // namespace quorva
