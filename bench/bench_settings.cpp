#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "actions/app_state.h"
#include "actions/settings_change.h"
#include "actions/settings_store.h"
#include "settings/settings_limits.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;

// The settings object and `levels - 1` arrays inside it, the innermost holding `zeros` zeros.
json nestedSettings(std::size_t levels, std::size_t zeros) {
    json inner = json::array();
    for (std::size_t i = 0; i < zeros; ++i) inner.push_back(0);
    for (std::size_t level = 2; level < levels; ++level) inner = json::array({std::move(inner)});
    return {{"x", std::move(inner)}};
}

struct DataFolder {
    quorva::test::TempDir dir;
    DataFolder() {
        quorva::app.dataDir = quorva::test::windowsPath(dir.path());
        quorva::app.settingsPath = quorva::app.dataDir + u"\\settings.json";
    }
};

// The costliest settings the page can set: as deep as allowed and, at the bottom, as many
// values as the message limit leaves room for, each indented by the full depth. The text is
// megabytes long and over the file limit, so the save is dropped after writing it out.
void saveDeepestAcceptedSettings(benchmark::State& state) {
    const DataFolder folder;
    const std::size_t levels = quorva::MAX_SETTINGS_DEPTH;
    const std::size_t zeros = (quorva::MAX_SETTINGS_BYTES - 6 - 2 * (levels - 1)) / 2;
    const json settings = nestedSettings(levels, zeros);
    quorva::app.settings = json::object();
    quorva::acceptSettings(json{{"type", "settings"}, {"settings", settings}});
    if (quorva::app.settings != settings) {
        state.SkipWithError("the page could not set these settings");
        return;
    }
    for (auto _ : state) quorva::saveSettings();
}
BENCHMARK(saveDeepestAcceptedSettings)->Unit(benchmark::kMillisecond);

// What a save costs for settings nested this deep, set directly: the growth with the square
// of the depth that the cap keeps away.
void saveNestedSettings(benchmark::State& state) {
    const DataFolder folder;
    quorva::app.settings = nestedSettings(static_cast<std::size_t>(state.range(0)), 0);
    for (auto _ : state) quorva::saveSettings();
}
BENCHMARK(saveNestedSettings)->Arg(254)->Arg(2'000)->Arg(8'000)->Unit(benchmark::kMillisecond);

}  // namespace
