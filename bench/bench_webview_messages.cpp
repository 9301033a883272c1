// The embedded browser on the path of a document, with headless Chromium through the real
// loader: start to the page's first script, a small message there and back, an 8 MiB
// document to the page's acknowledgement (and the sizes around the switch from an
// evaluated string to a message file), and a 32 MiB response body read by the page.
// Run without a display: DISPLAY= build/bench/bench_webview_messages
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "chromium/host/test_host.h"

namespace {

using namespace quorva::test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr char PAGE[] =
    "<!doctype html><meta charset=utf-8><title>bench</title><script src=app.js></script>";
constexpr char APP_JS[] = R"(
chrome.webview.addEventListener('message', (e) => {
  const d = e.data;
  if (d.type === 'ping') chrome.webview.postMessage({type: 'pong', n: d.n});
  else if (d.type === 'document') chrome.webview.postMessage({type: 'docack', length: d.text.length});
});
window.pull = (url) => fetch(url).then(r => r.arrayBuffer())
    .then(b => chrome.webview.postMessage({type: 'pulled', length: b.byteLength}));
chrome.webview.postMessage({type: 'ready'});
)";

void serve(TestHost& host) {
    host.routes[std::u16string(APP) + u"index.html"] = {200, u"OK", u"Content-Type: text/html\r\n",
                                                        PAGE};
    host.routes[std::u16string(APP) + u"app.js"] = {200, u"OK",
                                                    u"Content-Type: text/javascript\r\n", APP_JS};
    host.routes[std::u16string(APP) + u"big.bin"] = {
        200, u"OK", u"Content-Type: application/octet-stream\r\nCache-Control: no-store\r\n",
        std::string(32u << 20, 'z')};
}

struct Browser {
    quorva::test::ScratchFolder scratch;
    TestHost host;
    Browser() {
        unsetenv("WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS");
        serve(host);
        if (!host.start(scratch.path() / "profile") || !host.waitForMessage(u"\"ready\"", 30s))
            throw std::runtime_error("the browser did not start");
    }
};

Browser& shared() {
    static Browser browser;
    return browser;
}

double seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// Markdown-like text of about `bytes` UTF-8 bytes, Japanese and ASCII, as JSON string content.
std::u16string documentText(std::size_t bytes) {
    const std::u16string paragraph =
        u"# "
        u"\u898b\u51fa\u3057\\n\\n\u543e\u8f29\u306f\u732b\u3067\u3042\u308b\u3002\u540d\u524d"
        u"\u306f\u307e\u3060"
        u"\u7121\u3044\u3002 ASCII **bold** `code` \\\"quoted\\\" [link](img/a.png)\\n\\n";
    std::u16string text;
    while (text.size() * 2 < bytes) text += paragraph;  // about two UTF-8 bytes per unit here
    return text;
}

void BM_StartToFirstPageScript(benchmark::State& state) {
    for (auto _ : state) {
        quorva::test::ScratchFolder scratch;
        TestHost host;
        serve(host);
        const auto started = Clock::now();
        if (!host.start(scratch.path() / "profile") || !host.waitForMessage(u"\"ready\"", 30s)) {
            state.SkipWithError("no start");
            return;
        }
        state.SetIterationTime(seconds(started));
    }
}
BENCHMARK(BM_StartToFirstPageScript)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SmallMessageRoundTrip(benchmark::State& state) {
    TestHost& host = shared().host;
    int n = 0;
    for (auto _ : state) {
        const auto started = Clock::now();
        const std::u16string number = toUtf16(std::to_string(++n));
        host.post(u"{\"type\":\"ping\",\"n\":" + number + u"}");
        if (!host.waitForMessage(u"\"n\":" + number + u"}")) {
            state.SkipWithError("no pong");
            return;
        }
        state.SetIterationTime(seconds(started));
    }
}
BENCHMARK(BM_SmallMessageRoundTrip)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Host posts a document message; ends when the page has it parsed and says so.
void BM_DocumentToPage(benchmark::State& state) {
    TestHost& host = shared().host;
    const std::u16string json = u"{\"type\":\"document\",\"text\":\"" +
                                documentText(static_cast<std::size_t>(state.range(0))) + u"\"}";
    for (auto _ : state) {
        const auto started = Clock::now();
        if (FAILED(host.post(json)) || !host.waitForMessage(u"\"docack\"", 30s)) {
            state.SkipWithError("no acknowledgement");
            return;
        }
        state.SetIterationTime(seconds(started));
    }
    state.counters["json_units"] = static_cast<double>(json.size());
}
BENCHMARK(BM_DocumentToPage)
    ->Arg(16 << 10)
    ->Arg(64 << 10)
    ->Arg(256 << 10)
    ->Arg(640 << 10)
    ->Arg(1 << 20)
    ->Arg(8 << 20)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ServeResponseBody32MiB(benchmark::State& state) {
    TestHost& host = shared().host;
    for (auto _ : state) {
        const auto started = Clock::now();
        host.execute(u"pull('big.bin'); 1");
        if (!host.waitForMessage(u"\"pulled\"", 60s)) {
            state.SkipWithError("no body");
            return;
        }
        state.SetIterationTime(seconds(started));
    }
}
BENCHMARK(BM_ServeResponseBody32MiB)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
