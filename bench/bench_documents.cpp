// Opening a document end to end (read, decode, build the message, serialise, post to a web
// view that only takes the text), each step on its own for its share, and the preparation
// of 200 small images of a WSL document.
// Run: build/bench/bench_documents
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "actions/app_state.h"
#include "actions/document_opening.h"
#include "actions/host_messages.h"
#include "actions/resource_preparation.h"
#include "document/file_access.h"
#include "document/paths.h"
#include "document/text_decoding.h"
#include "platform/encoding/text_encoding.h"
#include "platform/posix/drive_map.h"
#include "platform/window.h"
#include "support/fake_webview.h"
#include "support/temp_dir.h"

namespace {

using namespace quorva;

// Sizes count UTF-8 bytes, so each Japanese character weighs three. The blank line at the end
// keeps a closing code fence apart from the heading of the next copy.
constexpr std::string_view PARAGRAPH =
    "## 吾輩は猫である\n\n"
    "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。See `README.md` for "
    "*details* and [links](https://example.com/).\n\n"
    "| 列 | value |\n|---|---|\n| 一 | `code` |\n\n"
    "```cpp\nint main() { return 0; }\n```\n\n";

// Takes the text and nothing else, as a browser that is never the bottleneck would.
struct SinkWebView : test::FakeWebView {
    std::size_t units = 0;
    // Adds up UTF-16 units over all posts to this object, without the terminating NUL. Finding the
    // length walks the whole message, so that scan is part of the timed work.
    HRESULT PostWebMessageAsJson(LPCWSTR json) override {
        units += std::char_traits<char16_t>::length(json);
        return S_OK;
    }
};

// Appends whole paragraphs, so no character or table is cut. The result falls short of `size` by
// less than one paragraph and is empty when `size` is smaller than one.
std::string markdownOfSize(std::size_t size) {
    std::string text;
    while (text.size() + PARAGRAPH.size() <= size) text += PARAGRAPH;
    return text;
}

// Connects the global `app` to a window and the counting web view for as long as it lives. Because
// `app` is shared, two of these must not exist at once.
struct Host {
    SinkWebView webView;
    Host() {
        platform::registerWindowClass({u"Bench.Host", [](platform::Window*, unsigned, platform::WParam,
                                                          platform::LParam) -> platform::LResult { return 0; },
                                       0});
        app.window = platform::createWindow(0, u"Bench.Host", u"Kestrune", 0, 0, 0, 800, 600);
        app.webView = &webView;
        app.pageReady = true;
    }
    ~Host() {
        // The history goes first, while window and web view are still in place. `app.webView` must
        // be cleared here because the object it points to dies with this one.
        app.history.clear();
        app.webView = nullptr;
        platform::destroyWindow(app.window);
        app.window = nullptr;
    }
};

test::TempDir& scratch() {
    static test::TempDir folder;
    return folder;
}

// Writes the file for a size once. The library may call a benchmark function several times to
// settle its iteration count; later calls find the path in the map, whose entries keep their
// address as others are added.
const std::filesystem::path& documentOfSize(std::size_t size) {
    static std::map<std::size_t, std::filesystem::path> made;
    auto [it, added] = made.try_emplace(size);
    if (added) it->second = scratch().write("doc-" + std::to_string(size) + ".md", markdownOfSize(size));
    return it->second;
}

void setBytes(benchmark::State& state, std::size_t size) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

// A reload of the shown document: the whole path without the recent list's file write.
void BM_OpenDocument(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const std::u16string path = test::windowsPath(documentOfSize(size));
    Host host;
    // This first open stays outside the timing; the loop reloads the same path.
    openDocument(path, OpenMode::Normal);
    for (auto _ : state) openDocument(path, OpenMode::ManualReload);
    // A Japanese character is three UTF-8 bytes but one UTF-16 unit, so a single post can count
    // fewer units than `size`. The total also takes in the first open and the reloads.
    if (host.webView.units < size) state.SkipWithError("the document was not posted");
    setBytes(state, size);
}

void BM_StepRead(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    // Resolved before the loop, so that the rounds time the read alone.
    const std::u16string path = fullPath(test::windowsPath(documentOfSize(size)));
    std::string bytes;
    std::u16string finalFile;
    for (auto _ : state) benchmark::DoNotOptimize(readWholeFile(path, MAX_DOCUMENT_BYTES, bytes, &finalFile));
    setBytes(state, size);
}

void BM_StepDecode(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const std::string bytes = markdownOfSize(size);
    std::string text, encoding;
    for (auto _ : state) benchmark::DoNotOptimize(decodeText(bytes, text, encoding));
    setBytes(state, size);
}

// Each inner pair starts with a string, which makes the JSON library build an object instead of an
// array.
nlohmann::json messageWith(std::string text) {
    return {{"type", "document"}, {"path", "Z:\\tmp\\doc.md"}, {"name", "doc.md"}, {"content", std::move(text)},
            {"encoding", "UTF-8"}, {"modified", true}, {"manualReload", false},
            {"imageBaseUrl", "https://doc.kestrune.invalid/"}};
}

// Includes the copy of the text into the message, which the load moves instead.
void BM_StepBuildMessage(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const std::string text = markdownOfSize(size);
    // The temporary message dies within the round, so freeing it is timed too.
    for (auto _ : state) benchmark::DoNotOptimize(messageWith(text));
    setBytes(state, size);
}

void BM_StepSerialise(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const nlohmann::json message = messageWith(markdownOfSize(size));
    for (auto _ : state)
        benchmark::DoNotOptimize(message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    setBytes(state, size);
}

void BM_StepToUtf16(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const std::string text = messageWith(markdownOfSize(size)).dump();
    for (auto _ : state) benchmark::DoNotOptimize(toWide(text, CP_UTF8, MB_ERR_INVALID_CHARS));
    setBytes(state, size);
}

// 200 images of 4 KiB beside a WSL document, read into a fresh snapshot each round.
void BM_PrepareResources(benchmark::State& state) {
    const test::TempDir& folder = scratch();
    const auto document = folder.write("wsl/doc.md", "# images\n");
    // Maps the distribution name Bench to the folder on disk, so this must be set before the
    // document is opened by its \\wsl.localhost\Bench path.
    const nlohmann::json volumes = {{"wsl", {{"Bench", std::filesystem::canonical(document.parent_path()).string()}}}};
    platform::posix::setDriveMap(platform::posix::DriveMap::fromJson(volumes.dump()));
    nlohmann::json resources = nlohmann::json::array();
    for (int i = 0; i < 200; ++i) {
        const std::string name = "img/picture-" + std::to_string(i) + ".png";
        folder.write("wsl/" + name, std::string(4096, static_cast<char>(i)));
        resources.push_back("https://doc.kestrune.invalid/__snapshot__:/1/" + name);
    }
    Host host;
    openDocument(u"\\\\wsl.localhost\\Bench\\doc.md", OpenMode::Normal);
    // The id "1" has to agree in three places: here, in the resource URLs and in the snapshot
    // reset of each round.
    const nlohmann::json request = {{"type", "prepareResources"}, {"snapshotId", "1"}, {"resources", resources}};
    for (auto _ : state) {
        // Without the reset, later rounds would meet a snapshot already filled by the first. Its
        // cost is part of the timing.
        currentDocument().snapshot.reset("1", 10'000);
        prepareResources(request);
    }
    if (currentDocument().snapshot.unavailable != 0) state.SkipWithError("images were not prepared");
    state.SetItemsProcessed(state.iterations() * 200);
}

constexpr std::int64_t MiB = 1 << 20;
// Starts with an arrow so that it chains onto the BENCHMARK line: one run at 1,048,576 bytes and
// one at 8,388,608.
#define SIZES ->Arg(MiB)->Arg(8 * MiB)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_OpenDocument) SIZES;
BENCHMARK(BM_StepRead) SIZES;
BENCHMARK(BM_StepDecode) SIZES;
BENCHMARK(BM_StepBuildMessage) SIZES;
BENCHMARK(BM_StepSerialise) SIZES;
BENCHMARK(BM_StepToUtf16) SIZES;
BENCHMARK(BM_PrepareResources)->Unit(benchmark::kMillisecond);

}  // namespace
