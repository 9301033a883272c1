// decodeText on documents of the maximum size, with a plain copy of the same bytes for scale.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <string_view>

#include "document/text_decoding.h"
#include "platform/encoding/text_encoding.h"

namespace {

constexpr size_t DOCUMENT_SIZE = 8 * 1024 * 1024;

// Also the reference that decoded text is compared with. A change here must be repeated in the
// code page 932 bytes below, and must use characters that code page has.
constexpr std::string_view PARAGRAPH =
    "# 吾輩は猫である\n"
    "\n"
    "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。See `README.md` for "
    "*details* and [links](https://example.com/).\n"
    "\n"
    "- 項目 one: ｶﾀｶﾅ\n"
    "- 項目 two: ①②③\n"
    "\n";

// PARAGRAPH in code page 932.
constexpr std::string_view PARAGRAPH_SHIFT_JIS =
    "# \x8C\xE1\x94y\x82\xCD\x94L\x82\xC5\x82\xA0\x82\xE9\n"
    "\n"
    "\x8C\xE1\x94y\x82\xCD\x94L\x82\xC5\x82\xA0\x82\xE9\x81" "B\x96\xBC\x91O\x82\xCD\x82\xDC"
    "\x82\xBE\x96\xB3\x82\xA2\x81" "B\x82\xC7\x82\xB1\x82\xC5\x90\xB6\x82\xEA\x82\xBD\x82\xA9"
    "\x82\xC6\x82\xF1\x82\xC6\x8C\xA9\x93\x96\x82\xAA\x82\xC2\x82\xA9\x82\xCA\x81" "BSee "
    "`README.md` for *details* and [links](https://example.com/).\n"
    "\n"
    "- \x8D\x80\x96\xDA one: \xB6\xC0\xB6\xC5\n"
    "- \x8D\x80\x96\xDA two: \x87@\x87" "A\x87" "B\n"
    "\n";

// As many whole copies of `unit` as fit in DOCUMENT_SIZE bytes after `prefix`.
std::string document(std::string_view prefix, std::string_view unit) {
    // The prefix counts towards the limit. `unit` must not be empty, or the loop would never end.
    std::string bytes(prefix);
    while (bytes.size() + unit.size() <= DOCUMENT_SIZE) bytes += unit;
    return bytes;
}

std::string utf16Le(std::string_view utf8) {
    std::string bytes;
    const std::u16string wide = quorva::toWide(utf8, CP_UTF8, MB_ERR_INVALID_CHARS);
    for (const char16_t unit : wide) {
        // Low byte first: 吾 is U+543E and becomes 3E 54.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

bool isWholeParagraphs(std::string_view text) {
    // With the length a multiple of the paragraph, `remove_prefix` cannot run past the end. Empty
    // text fails, so a decoder that yields nothing is not taken for a correct one.
    if (text.empty() || text.size() % PARAGRAPH.size() != 0) return false;
    for (; !text.empty(); text.remove_prefix(PARAGRAPH.size())) {
        if (!text.starts_with(PARAGRAPH)) return false;
    }
    return true;
}

void decode(benchmark::State& state, const std::string& bytes, std::string_view encoding) {
    std::string text;
    std::string found;
    // One untimed trial proves the detected encoding and the full text, so a wrong but fast
    // decoder gets no figure. The rounds below do not check again.
    if (!quorva::decodeText(bytes, text, found) || found != encoding || !isWholeParagraphs(text)) {
        state.SkipWithError("decoded text differs from the source");
        return;
    }
    for (auto _ : state) {
        quorva::decodeText(bytes, text, found);
        // Together these two make the compiler treat the decoded bytes as read, so it cannot drop
        // the writes.
        benchmark::DoNotOptimize(text.data());
        benchmark::ClobberMemory();
    }
    // Counts source bytes, not decoded ones, which keeps the rate comparable with the copy of the
    // same document.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void copy(benchmark::State& state, const std::string& bytes) {
    // Allocated and filled ahead of the loop, so the rounds time `memcpy` without the first touch
    // of the memory.
    std::string target(bytes.size(), '\0');
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// Built on first use and kept until exit, so the decode and copy benchmarks share the same bytes
// and repeated calls cost nothing.
const std::string& utf8Document() {
    static const std::string bytes = document("", PARAGRAPH);
    return bytes;
}
const std::string& shiftJisDocument() {
    static const std::string bytes = document("", PARAGRAPH_SHIFT_JIS);
    return bytes;
}
const std::string& utf16LeDocument() {
    // FF FE is the UTF-16 LE byte order mark. The decoder has to leave it out of the text, or the
    // comparison with whole paragraphs fails.
    static const std::string bytes = document("\xFF\xFE", utf16Le(PARAGRAPH));
    return bytes;
}

// The names must match what `decodeText` reports letter for letter, or the benchmark is skipped
// with an error.
void decodeUtf8(benchmark::State& state) { decode(state, utf8Document(), "UTF-8"); }
void decodeShiftJis(benchmark::State& state) { decode(state, shiftJisDocument(), "Shift-JIS"); }
void decodeUtf16Le(benchmark::State& state) { decode(state, utf16LeDocument(), "UTF-16 LE"); }
void copyUtf8(benchmark::State& state) { copy(state, utf8Document()); }
void copyShiftJis(benchmark::State& state) { copy(state, shiftJisDocument()); }
void copyUtf16Le(benchmark::State& state) { copy(state, utf16LeDocument()); }

BENCHMARK(decodeUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(copyUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeShiftJis)->Unit(benchmark::kMillisecond);
BENCHMARK(copyShiftJis)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeUtf16Le)->Unit(benchmark::kMillisecond);
BENCHMARK(copyUtf16Le)->Unit(benchmark::kMillisecond);

}  // namespace
