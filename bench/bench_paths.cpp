/*
 * Times `classifyPath` over a fixed list of fifteen paths, accepted and refused shapes mixed. One
 * round classifies the whole list, and the item count turns the result into a rate per path.
 * Changing the list therefore changes what the figure means, and results from before and after no
 * longer compare.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "document/paths.h"

namespace {

// What reaches classification in a session: documents on drives and in WSL, final paths
// in the system's extended forms, links and settings entries, and refusals.
const std::vector<std::u16string>& samplePaths() {
    // Built once, on the first call. The entry with 240 x characters comes to 272 units, beyond
    // the classic Windows limit of 260.
    static const std::vector<std::u16string> paths = {
        u"C:\\Users\\hana\\Documents\\notes\\2024\\meeting-minutes.md",
        u"C:/Users/hana/Documents/notes/./images/diagram.png",
        u"D:\\projects\\kestrune\\docs\\README.md",
        u"C:\\Users\\hana\\AppData\\Local\\Quorvane\\settings.json",
        u"\\\\wsl.localhost\\Ubuntu-22.04\\home\\hana\\src\\app\\CHANGELOG.md",
        u"\\\\wsl$\\Debian\\home\\hana\\notes\\todo.txt",
        u"\\\\?\\C:\\Users\\hana\\Documents\\notes\\2024\\meeting-minutes.md",
        u"\\\\?\\UNC\\wsl.localhost\\Ubuntu-22.04\\home\\hana\\src\\app\\docs\\design.md",
        u"C:\\Users\\hana\\Documents\\\u65e5\u672c\u8a9e\\\u30e1\u30e2.md",
        u"C:\\Users\\hana\\Documents\\" + std::u16string(240, u'x') + u"\\long.md",
        u"\\\\server\\share\\docs\\a.md",
        u"C:\\Users\\hana\\..\\admin\\secret.md",
        u"C:\\docs\\con.txt",
        u"\\\\?\\Volume{b75e2c83-0000-0000-0000-602f00000000}\\x.md",
        u"notes\\relative.md",
    };
    return paths;
}

void classifyPathBatch(benchmark::State& state) {
    // Fetched before the loop so that building the list is not timed.
    const auto& paths = samplePaths();
    for (auto _ : state) {
        for (const auto& path : paths) benchmark::DoNotOptimize(quorva::classifyPath(path));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * paths.size()));
}
BENCHMARK(classifyPathBatch);

}  // namespace
