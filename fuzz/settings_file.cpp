// settings.json as another program or a damaged disk may leave it: loading must keep what
// it can, and what a save writes must load back the same.
#include <nlohmann/json.hpp>

#include "actions/app_state.h"
#include "actions/settings_store.h"
#include "fuzz_input.h"
#include "support/app_state_reset.h"
#include "support/temp_dir.h"

using namespace quorva;

namespace {

void loadFrom(const std::u16string& dataDir) {
    test::resetAppState();
    app.dataDir = dataDir;
    app.settingsPath = dataDir + u"\\settings.json";
    loadSettings();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const test::TempDir dir;
    static const std::u16string dataDir = test::windowsPath(dir.path());
    dir.write("settings.json", fuzz::bytesOf(data, size));
    loadFrom(dataDir);
    // Compared as text: a number too large for a double loads as infinity and saves as null.
    const std::string settings = app.settings.dump();
    const nlohmann::json recent = app.recent;
    saveSettings();
    loadFrom(dataDir);
    fuzz::require(app.settings.dump() == settings);
    fuzz::require(app.recent == recent);
    test::resetAppState();
    return 0;
}
