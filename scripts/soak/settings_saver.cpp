// Saves settings.json over and over, alternating two contents, so that a process killed at
// any moment shows what a save leaves behind. With "once" it saves the first content and ends.
// Usage: soak_settings_saver <folder> [once]
#include <cstdio>
#include <filesystem>
#include <string>

#include "actions/app_state.h"
#include "actions/settings_store.h"
#include "platform/posix/drive_map.h"

using namespace quorva;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: soak_settings_saver <folder> [once]\n");
        return 2;
    }
    const auto folder = platform::posix::driveMap().toWindows(std::filesystem::absolute(argv[1]).string());
    if (!folder) return 2;
    app.dataDir = *folder;
    app.settingsPath = *folder + u"\\settings.json";
    // Tells the soak script that saves begin, so its kill lands among them.
    std::puts("saving");
    std::fflush(stdout);
    for (unsigned round = 0;; ++round) {
        const bool second = round % 2 == 1;
        app.settings = {{"round", second ? "B" : "A"}, {"pad", std::string(48 * 1024, second ? 'b' : 'a')}};
        saveSettings();
        if (argc > 2) return 0;
    }
}
