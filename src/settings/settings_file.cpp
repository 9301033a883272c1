#include "settings/settings_file.h"

#include "document/paths.h"
#include "platform/encoding/text_encoding.h"
#include "settings/settings_limits.h"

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

}  // namespace

void readSettingsText(const std::string& bytes, nlohmann::json& settings, nlohmann::json& recent) {
    try {
        nlohmann::json file = parseSettingsFile(bytes);
        if (!file.is_object()) return;
        if (auto found = file.find("settings"); found != file.end() && found->is_object() &&
            nestsAtMost(*found, MAX_SETTINGS_DEPTH))
            settings = *found;
        auto list = file.find("recent");
        if (list == file.end() || !list->is_array()) return;
        for (const nlohmann::json& element : *list) {
            if (recent.size() >= RECENT_LIMIT) break;
            if (!element.is_object()) continue;
            auto path = element.find("path");
            if (path == element.end() || !path->is_string()) continue;
            std::u16string canonical =
                fullPath(toWide(path->get_ref<const std::string&>(), CP_UTF8, MB_ERR_INVALID_CHARS));
            if (canonical.empty()) continue;
            recent.push_back(recentEntry(canonical));
        }
    } catch (const std::exception&) {
        // A malformed file keeps the defaults and whatever was already taken over.
    }
}

std::optional<std::string> settingsText(const nlohmann::json& settings, const nlohmann::json& recent) {
    std::string text;
    try {
        nlohmann::json file = {{"version", 1}, {"settings", settings}, {"recent", recent}};
        text = file.dump(2, ' ', false, nlohmann::json::error_handler_t::strict);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (text.size() > SETTINGS_FILE_LIMIT) return std::nullopt;
    return text;
}

nlohmann::json withRecent(const nlohmann::json& list, const std::u16string& path) {
    nlohmann::json result = nlohmann::json::array({recentEntry(path)});
    for (const nlohmann::json& element : list) {
        if (result.size() >= RECENT_LIMIT) break;
        std::u16string other = toWide(element.at("path").get<std::string>(), CP_UTF8, MB_ERR_INVALID_CHARS);
        if (!samePath(other, path)) result.push_back(element);
    }
    return result;
}

}  // namespace quorva
