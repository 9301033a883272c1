#include "persist/settings.h"

#include <nlohmann/json.hpp>

#include "app/app_state.h"
#include "document/paths.h"
#include "document/text_encoding.h"
#include "persist/settings_depth.h"
#include "platform/files.h"
#include "platform/process.h"

namespace quorva {

namespace {

// Containers deeper than the settings may nest are dropped while parsing, so what is kept
// stays shallow enough to copy and write; the level just below the limit is kept to show
// that the settings went too deep.
nlohmann::json parseSettingsFile(const std::string& bytes) {
    using Event = nlohmann::json::parse_event_t;
    return nlohmann::json::parse(bytes, [](int depth, Event event, nlohmann::json&) {
        const bool opens = event == Event::object_start || event == Event::array_start;
        // The file's own object is level 0, its settings object level 1.
        return !opens || static_cast<std::size_t>(depth) <= MAX_SETTINGS_DEPTH + 1;
    });
}

nlohmann::json recentEntry(const std::u16string& path) {
    return {{"name", toUtf8(fileName(path))}, {"path", toUtf8(path)}};
}

std::u16string decimal(std::uint32_t value) {
    std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

void loadSettings() {
    std::string bytes;
    if (!readWholeFile(app.settingsPath, SETTINGS_FILE_LIMIT, bytes, nullptr, {})) return;
    try {
        nlohmann::json file = parseSettingsFile(bytes);
        if (!file.is_object()) return;
        if (auto settings = file.find("settings"); settings != file.end() && settings->is_object() &&
            nestsAtMost(*settings, MAX_SETTINGS_DEPTH))
            app.settings = *settings;
        auto recent = file.find("recent");
        if (recent == file.end() || !recent->is_array()) return;
        for (const nlohmann::json& element : *recent) {
            if (app.recent.size() >= RECENT_LIMIT) break;
            if (!element.is_object()) continue;
            auto path = element.find("path");
            if (path == element.end() || !path->is_string()) continue;
            std::u16string canonical =
                fullPath(toWide(path->get_ref<const std::string&>(), CP_UTF8, MB_ERR_INVALID_CHARS));
            if (canonical.empty()) continue;
            app.recent.push_back(recentEntry(canonical));
        }
    } catch (const std::exception&) {
        // A malformed file keeps the defaults and whatever was already taken over.
    }
}

void saveSettings() {
    if (app.dataDir.empty()) return;
    std::string text;
    try {
        nlohmann::json file = {{"version", 1}, {"settings", app.settings}, {"recent", app.recent}};
        text = file.dump(2, ' ', false, nlohmann::json::error_handler_t::strict);
    } catch (const std::exception&) {
        return;
    }
    if (text.size() > SETTINGS_FILE_LIMIT) return;
    std::u16string temporary =
        app.settingsPath + u"." + decimal(platform::currentProcessId()) + u".tmp";
    if (!writeWholeFile(temporary, text)) return;
    if (!platform::moveFileReplace(temporary, app.settingsPath)) platform::deleteFile(temporary);
}

void addRecent(const std::u16string& path) {
    nlohmann::json list = nlohmann::json::array({recentEntry(path)});
    for (const nlohmann::json& element : app.recent) {
        if (list.size() >= RECENT_LIMIT) break;
        std::u16string other = toWide(element.at("path").get<std::string>(), CP_UTF8, MB_ERR_INVALID_CHARS);
        if (!samePath(other, path)) list.push_back(element);
    }
    app.recent = std::move(list);
    saveSettings();
}

}  // namespace quorva
