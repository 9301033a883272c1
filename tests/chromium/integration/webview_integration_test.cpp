// The real loader driving headless Chromium through the WebView2 interfaces, as the host
// drives it: requests, navigation and frame guards, messages both ways, files, popups,
// keys, failures and the end of the browser.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "chromium/host/devtools_client.h"
#include "chromium/host/test_host.h"
#include "webview/callback.h"

// Handed to posix_spawn so that the helper host inherits the variables these tests set with
// setenv.
extern char** environ;

namespace quorva::test {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

const std::u16string INDEX = std::u16string(APP) + u"index.html";

// One load of this page asks for a document, a stylesheet, a script and an image. The script
// blocks the parser, so its "ready" message can come before the body's elements exist; tests that
// need those elements have to poll for them.
constexpr char PAGE[] = R"(<!doctype html><meta charset=utf-8><title>Page title</title>
<link rel=stylesheet href="style.css"><script src="app.js"></script>
<body><input type=file id=f><img id=i src="pixel.png"></body>)";

// The page's side of the tests: echoes and checks of what the host posts.
constexpr char APP_JS[] = R"(
window.received = [];
const hash = (t) => { let h = 0; for (let i = 0; i < t.length; i++) h = (Math.imul(h, 31) + t.charCodeAt(i)) | 0; return h; };
chrome.webview.addEventListener('message', (e) => {
  const d = e.data;
  window.received.push(d.type);
  if (d.type === 'check') {
    const units = [];
    for (let i = 0; i < d.text.length; i++) units.push(d.text.charCodeAt(i));
    chrome.webview.postMessage({type: 'checked', protoOk: Object.getPrototypeOf(d) === Object.prototype,
      ownProto: Object.prototype.hasOwnProperty.call(d, '__proto__'), polluted: ({}).polluted !== undefined,
      units});
  } else if (d.type === 'big') {
    chrome.webview.postMessage({type: 'bigack', length: d.text.length, hash: hash(d.text)});
  }
});
chrome.webview.postMessage({type: 'ready', href: location.href});
)";

// A 1x1 PNG.
const unsigned char PNG[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D,
                             0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
                             0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
                             0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0,
                             0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00,
                             0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// Port 0 lets Chromium pick a free port, so parallel runs do not collide. The variable stays set
// for the rest of the process, and a helper spawned later inherits it.
void enableDebugPort() {
    setenv("WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS", "--remote-debugging-port=0", 1);
}

void serveApp(TestHost& host) {
    host.routes[INDEX] = {200, u"OK", u"Content-Type: text/html; charset=utf-8\r\n", PAGE};
    host.routes[std::u16string(APP) + u"app.js"] = {200, u"OK",
                                                    u"Content-Type: text/javascript\r\n", APP_JS};
    host.routes[std::u16string(APP) + u"style.css"] = {200, u"OK", u"Content-Type: text/css\r\n",
                                                       "body{margin:0}"};
    // The image holds zero bytes, so the string is built from the array's whole range; taken as a
    // C string it would stop at the first of them.
    host.routes[std::u16string(APP) + u"pixel.png"] = {200, u"OK", u"Content-Type: image/png\r\n",
                                                       std::string(std::begin(PNG), std::end(PNG))};
    // The "#" is part of the compared prefix: index.html#part passes, while index.html?x or
    // index.html2 is refused like a foreign page.
    host.allowNavigation = [](const std::u16string& uri) {
        return uri == INDEX || uri.rfind(INDEX + u"#", 0) == 0;
    };
}

// The page's int32 hash of UTF-16 text.
std::int32_t pageHash(const std::u16string& text) {
    // Unsigned arithmetic wraps modulo 2^32, where signed overflow would be undefined; the final
    // cast gives the same signed number as the page's "| 0". For "ab": 97 * 31 + 98 = 3105.
    std::uint32_t h = 0;
    for (char16_t unit : text) h = h * 31 + unit;
    return static_cast<std::int32_t>(h);
}

// Comparing parsed values instead of text makes the order of members irrelevant. Text that is not
// JSON throws, which GoogleTest reports as a failure of the running test.
json parsed(const SeenMessage& message) { return json::parse(toUtf8(message.json)); }

// Gives 0 when no browser process is listed. Callers must check for that before they signal the
// result: kill(0, ...) would hit the test's own process group.
pid_t browserPid(DevToolsClient& devtools) {
    const json info = devtools.call("SystemInfo.getProcessInfo");
    for (const json& process : info["processInfo"])
        if (process.value("type", "") == "browser") return process.value("id", 0);
    return 0;
}

// Signal 0 delivers nothing and only asks whether the process exists. A dead child that has not
// been reaped still exists, so this turns true only after its parent has waited for it.
bool processGone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

// Gone, or dead and waiting for a parent that is not us (init) to reap it.
bool processEnded(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    // No stat file, or nothing to read in it, means that the process is gone.
    if (!std::getline(stat, line)) return true;
    // The command name stands in parentheses and may itself hold spaces or a ")", so the last one
    // is taken. In "812 (chrome) Z 1" the state letter is two characters after it.
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && line.size() > close + 2 && line[close + 2] == 'Z';
}

// One browser for the tests that do not end it.
class ChromiumWebView : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        unsetenv("WEBVIEW2_BROWSER_EXECUTABLE_FOLDER");
        enableDebugPort();
        scratch = new ScratchFolder();
        host = new TestHost();
        serveApp(*host);
        // A failed start skips the wait, and the outcome is kept for SetUp to check before each
        // test. The page posts "ready" after it has added its message listener, so what the host
        // posts from then on is heard.
        ready = host->start(scratch->path() / "profile") &&
                host->waitForMessage(u"\"ready\"", 20s).has_value();
    }
    static void TearDownTestSuite() {
        // The host goes first, since its browser's profile lies in the folder that the second
        // delete removes.
        delete host;
        delete scratch;
    }
    void SetUp() override {
        ASSERT_TRUE(ready) << "the browser did not start";
        // Only the messages start afresh. Routes, requests, navigations, counters and the page
        // itself carry over, so tests compare with an earlier count or clear the list they are
        // about to read.
        host->messages.clear();
    }

    static inline ScratchFolder* scratch = nullptr;
    static inline TestHost* host = nullptr;
    static inline bool ready = false;
};

TEST_F(ChromiumWebView, ServesTheHostsAnswersToEveryKindOfRequest) {
    EXPECT_EQ(host->source(), INDEX);
    // The pointer leads into host->requests and is good only until that vector grows. The loop
    // below therefore does nothing that would run the GLib loop while it holds one.
    const auto seen = [&](const std::u16string& name) -> const SeenRequest* {
        for (const SeenRequest& request : host->requests)
            if (request.uri == std::u16string(APP) + name) return &request;
        return nullptr;
    };
    const std::pair<const char16_t*, COREWEBVIEW2_WEB_RESOURCE_CONTEXT> kinds[] = {
        {u"index.html", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT},
        {u"app.js", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_SCRIPT},
        {u"style.css", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_STYLESHEET},
        {u"pixel.png", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_IMAGE},
    };
    for (const auto& [name, context] : kinds) {
        // The requests were recorded while the suite started; the test only looks them up.
        const SeenRequest* request = seen(name);
        ASSERT_NE(request, nullptr) << toUtf8(name);
        EXPECT_EQ(request->context, context) << toUtf8(name);
        EXPECT_EQ(request->method, u"GET");
        ASSERT_TRUE(request->userAgent.has_value());  // header names ignore case
        EXPECT_NE(request->userAgent->find(u"Mozilla"), std::u16string::npos);
    }
    EXPECT_EQ(host->navigations.front(), INDEX);
    // A natural width of 1 shows that the image's bytes arrived whole and could be decoded. Until
    // the element exists and is loaded the script gives 0, and a failed execute gives nothing;
    // both keep the poll going.
    EXPECT_TRUE(TestHost::runUntil(
        [&] { return host->execute(u"document.getElementById('i')?.naturalWidth ?? 0") == u"1"; }));
}

TEST_F(ChromiumWebView, PageSeesStatusReasonHeadersAndBodyAndScriptRequestsCarryTheirOrigin) {
    const std::u16string doc = u"https://doc.kestrune.invalid/data.json";
    // The address is of another origin than the page, so the page may read the answer only through
    // Access-Control-Allow-Origin, and see X-Test only through Access-Control-Expose-Headers. The
    // name with a space in it must be dropped without spoiling the rest of the answer.
    host->routes[doc] = {404, u"Blocked",
                         u"Content-Type: text/plain\r\nX-Test: yes\r\nAccess-Control-Allow-Origin: "
                         u"https://app.kestrune.invalid\r\n"
                         u"Access-Control-Expose-Headers: X-Test\r\nBad Header: dropped\r\n",
                         "not here"};
    // The fetch ends after the script has returned, so the page reports the outcome in a message
    // and not as the script's result.
    host->execute(
        u"fetch('https://doc.kestrune.invalid/data.json').then(async r => "
        u"chrome.webview.postMessage("
        u"{type: 'fetched', status: r.status, reason: r.statusText, test: r.headers.get('x-test'), "
        u"body: await r.text()}))");
    const auto fetched = host->waitForMessage(u"\"fetched\"");
    ASSERT_TRUE(fetched);
    EXPECT_EQ(parsed(*fetched), json({{"type", "fetched"},
                                      {"status", 404},
                                      {"reason", "Blocked"},
                                      {"test", "yes"},
                                      {"body", "not here"}}));
    const auto request = std::find_if(host->requests.begin(), host->requests.end(),
                                      [&](const SeenRequest& seen) { return seen.uri == doc; });
    ASSERT_NE(request, host->requests.end());
    EXPECT_EQ(
        request->context,
        COREWEBVIEW2_WEB_RESOURCE_CONTEXT_XML_HTTP_REQUEST);  // fetch() as the browser reports it
    // The browser adds an Origin header because the request crosses origins.
    EXPECT_EQ(request->origin, u"https://app.kestrune.invalid");
}

TEST_F(ChromiumWebView, CancelledNavigationKeepsThePageAsItWas) {
    // The start page left no history entry: going back could not leave the page unguarded.
    // The page hears of the reset history a little after it runs.
    EXPECT_TRUE(TestHost::runUntil([&] { return host->execute(u"history.length") == u"1"; }));
    // The route exists so that a navigation let through by mistake would find a real page; the
    // checks below could then see it.
    host->routes[std::u16string(APP) + u"elsewhere.html"] = {
        200, u"OK", u"Content-Type: text/html\r\n", "<p>elsewhere"};
    // The marker lives in the document's window and is lost as soon as another document takes its
    // place.
    host->execute(
        u"window.marker = 42; location.href = 'https://app.kestrune.invalid/elsewhere.html'; 1");
    // The host records the attempt even though it refuses it, so this entry tells when the
    // decision was made.
    ASSERT_TRUE(TestHost::runUntil(
        [&] { return host->navigations.back() == std::u16string(APP) + u"elsewhere.html"; }));
    // Leaves time for a wrongly allowed navigation to replace the page before the checks look at
    // it.
    TestHost::runFor(300ms);
    EXPECT_EQ(host->execute(u"[window.marker, location.href]"),
              u"[42,\"https://app.kestrune.invalid/index.html\"]");
    EXPECT_EQ(host->source(), INDEX);
    // Refusing has to come before loading: the target must not even show up as a request.
    for (const SeenRequest& request : host->requests)
        EXPECT_NE(request.uri, std::u16string(APP) + u"elsewhere.html");

    host->execute(u"location.hash = 'part'; 1");  // a fragment is no navigation to refuse
    // The fragment stays on the page for the rest of the suite, and later tests expect it in the
    // source and in location.href.
    EXPECT_TRUE(TestHost::runUntil([&] { return host->source() == INDEX + u"#part"; }));
}

TEST_F(ChromiumWebView, CancelledFrameStaysEmptyAndAnAllowedOneGetsNoMessageChannel) {
    const std::u16string frame = std::u16string(APP) + u"frame.html";
    host->routes[frame] = {200, u"OK", u"Content-Type: text/html\r\n", "<p id=p>framed</p>"};
    host->execute(
        u"const f = document.createElement('iframe'); f.id = 'blocked'; f.src = 'frame.html'; "
        u"document.body.append(f); 1");
    // Waiting for a non-empty list is enough because no earlier test in the suite adds a frame.
    ASSERT_TRUE(TestHost::runUntil([&] { return !host->frameNavigations.empty(); }));
    EXPECT_EQ(host->frameNavigations.back(), frame);
    TestHost::runFor(300ms);
    // A frame without an accessible document and a frame with an empty one both end in null here;
    // only the served paragraph would give something else.
    EXPECT_EQ(
        host->execute(
            u"document.getElementById('blocked').contentDocument?.getElementById('p') ?? null"),
        u"null");
    EXPECT_EQ(host->execute(u"[window.marker, location.href]").value_or(u"").find(u"index.html") !=
                  std::u16string::npos,
              true);  // the page itself stayed

    host->allowFrames = true;
    // Routes match the exact URI, query included, so the second address needs an entry of its own.
    // The new query also keeps this frame's request apart from that of the blocked one.
    host->routes[frame + u"?2"] = host->routes[frame];
    host->execute(
        u"const g = document.createElement('iframe'); g.id = 'allowed'; g.src = 'frame.html?2'; "
        u"document.body.append(g); 1");
    // The expression gives an empty string until the frame has loaded, so the poll waits for the
    // paragraph's text.
    ASSERT_TRUE(TestHost::runUntil([&] {
        return host->execute(
                   u"document.getElementById('allowed').contentDocument?.getElementById('p')?."
                   u"textContent ?? ''") == u"\"framed\"";
    }));
    // Both documents share an origin, so the page can look into the frame's window. The result is
    // JSON, hence the quotes within the expected text.
    EXPECT_EQ(
        host->execute(u"typeof document.getElementById('allowed').contentWindow.chrome?.webview"),
        u"\"undefined\"");
    // The host is shared, so the default is put back for the tests that follow.
    host->allowFrames = false;
}

TEST_F(ChromiumWebView, MessagesCrossAsJsonNeverAsCode) {
    // Page to host: an own "__proto__" key, a string message, special characters.
    host->execute(
        uR"(chrome.webview.postMessage(JSON.parse('{"type":"p","__proto__":{"polluted":true}}')); 1)");
    // JSON.parse made "__proto__" an ordinary own member, where an object literal would have set
    // the prototype. The exact text below shows that the member survives the trip to the host.
    const auto proto = host->waitForMessage(u"\"type\":\"p\"");
    ASSERT_TRUE(proto);
    EXPECT_EQ(proto->json, u"{\"type\":\"p\",\"__proto__\":{\"polluted\":true}}");
    // The fragment was set by CancelledNavigationKeepsThePageAsItWas, so this check relies on that
    // test having run before on the same page.
    EXPECT_EQ(proto->source, INDEX + u"#part");
    host->execute(u"chrome.webview.postMessage('just text \\u2028 \\ud800'); 1");
    const auto plain = host->waitForMessage(u"just text");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->json, u"\"just text \u2028 \\ud800\"");

    // Host to page: JSON.parse in the page, whatever the text holds.
    const std::u16string text = u"q\"b\\s\u2028\u2029\xD800x\U0001F600</script>\x01";
    // Collects the decimal code units in the form the page reports them: the text starts with
    // 113,34,98, and U+1F600 adds the two units 55357,56832.
    std::u16string units;
    for (char16_t unit : text)
        units += (units.empty() ? u"" : u",") + toUtf16(std::to_string(unit));
    // Quote, backslash and the control character are escaped because JSON demands it. The
    // separators, the lone surrogate and the closing script tag go as they are, since those are
    // what a detour through script source could damage.
    ASSERT_EQ(host->post(u"{\"type\":\"check\",\"__proto__\":{\"polluted\":true},\"text\":"
                         u"\"q\\\"b\\\\s\u2028\u2029\xD800x\U0001F600</script>\\u0001\"}"),
              S_OK);
    const auto checked = host->waitForMessage(u"\"checked\"");
    ASSERT_TRUE(checked);
    // The own "__proto__" member must be plain data: the received object keeps Object.prototype as
    // its prototype, and a fresh object has no "polluted".
    EXPECT_EQ(
        checked->json,
        u"{\"type\":\"checked\",\"protoOk\":true,\"ownProto\":true,\"polluted\":false,\"units\":[" +
            units + u"]}");
    // Cut-off JSON and a script literal with an unquoted name are both refused in the return value
    // of the post itself.
    EXPECT_EQ(host->post(u"{\"type\":"), E_INVALIDARG);
    EXPECT_EQ(host->post(u"{type: 'literal'}"), E_INVALIDARG);
}

TEST_F(ChromiumWebView, BigMessagesArriveWholeAndInOrder) {
    // Host to page: 8 MiB between two small ones; the big one travels as a file.
    std::u16string big;
    // The loop ends at 8,388,608 code units or a little more. The running number makes each line
    // differ, so a piece lost, doubled or swapped changes the hash.
    for (int i = 0; big.size() < (8u << 20); ++i)
        big += u"\u543e\u8f29\u306f\u732b\u3067\u3042\u308b line " + toUtf16(std::to_string(i)) +
               u"\\n";
    host->execute(u"window.received.length = 0; 1");
    // The three posts follow each other without running the loop between them, so the small last
    // message has every chance to overtake the big one if order were not kept.
    ASSERT_EQ(host->post(u"{\"type\":\"first\"}"), S_OK);
    ASSERT_EQ(host->post(u"{\"type\":\"big\",\"text\":\"" + big + u"\"}"), S_OK);
    ASSERT_EQ(host->post(u"{\"type\":\"last\"}"), S_OK);
    const auto ack = host->waitForMessage(u"\"bigack\"", 30s);
    ASSERT_TRUE(ack);
    std::u16string expected;  // the JSON escape "\\n" is one newline in the page
    // Turns the two units backslash and "n" into one newline, skipping the "n" with the extra ++i:
    // the four units of "a\nb" become three. Without this the length and hash would not be those
    // of the page's text.
    for (std::size_t i = 0; i < big.size(); ++i) {
        if (big[i] == u'\\' && i + 1 < big.size() && big[i + 1] == u'n') {
            expected += u'\n';
            ++i;
        } else {
            expected += big[i];
        }
    }
    // Length and hash stand for the content, so the page need not send the big text back.
    EXPECT_EQ(parsed(*ack)["length"], expected.size());
    EXPECT_EQ(parsed(*ack)["hash"], pageHash(expected));
    // The page acknowledges the big message before it handles "last", so the third entry may still
    // be on its way when the acknowledgement arrives.
    ASSERT_TRUE(
        TestHost::runUntil([&] { return host->execute(u"window.received.length") == u"3"; }));
    EXPECT_EQ(host->execute(u"window.received"), u"[\"first\",\"big\",\"last\"]");
    // The files go some time after the page has read them, so this polls; a folder that was never
    // made or is already removed counts as empty.
    EXPECT_TRUE(TestHost::runUntil([&] {
        const auto folder = host->profile() / "host-messages";
        return !std::filesystem::exists(folder) || std::filesystem::is_empty(folder);
    })) << "message files are removed once the page has them";

    // Page to host: 8 MiB in 128K-unit pieces, with a surrogate pair across the first cut.
    host->execute(
        uR"(
      const prefix = '{"type":"up","text":"';
      window.up = 'x'.repeat(131071 - prefix.length) + '\u{1F600}' + 'y\u00e9'.repeat(4 << 20);
      chrome.webview.postMessage({type: 'up', text: window.up}); 1)");
    const auto up = host->waitForMessage(u"\"type\":\"up\"", 30s);
    ASSERT_TRUE(up);
    // The JSON text before the x's is 21 units long, so the x's end at unit 131071. The first half
    // of U+1F600 is then the last unit of the first 131072, and its second half begins the next
    // piece.
    std::u16string text = std::u16string(131071 - 21, u'x') + u"\U0001F600";
    for (int i = 0; i < (4 << 20); ++i) text += u"y\u00e9";
    // 21 units of JSON before the text and 2 after it, the closing quote and brace. The size is
    // checked first because it tells more about a lost piece than the plain yes or no of the
    // comparison below.
    EXPECT_EQ(up->json.size(), 21 + text.size() + 2);
    EXPECT_TRUE(up->json == u"{\"type\":\"up\",\"text\":\"" + text + u"\"}");
}

TEST_F(ChromiumWebView, BigMessagesThatDifferLittleFromTheLastArriveWhole) {
    // A document saved again and again: each version reaches the page exactly, whether it
    // goes whole or as its difference from the one before.
    std::u16string text;
    // The text holds neither quotes nor backslashes, so it can be put into the JSON without
    // escaping, and its size here is also its length in the page.
    for (int i = 0; text.size() < (1u << 20); ++i)
        text += u"\u543e\u8f29 line " + toUtf16(std::to_string(i)) + u" \U0001F600 ";
    // The search starts halfway and finds the first unit of a surrogate pair, so a cut at this
    // place does not split a character.
    const std::size_t middle = text.find(u"\U0001F600", text.size() / 2);
    std::u16string bigChange = text;
    // Replaces 299,000 units in place. The length stays that of the first text, so only the hash
    // can tell the two apart.
    for (std::size_t i = 1000; i < 300000; ++i) bigChange[i] = u'z';
    const std::u16string edited = text.substr(0, middle) + u"edit " + text.substr(middle);
    // A member after the text changes too: the text's change and the member's go apart.
    const struct {
        const char* name;
        std::u16string text;
        // Stands after the text in the posted JSON. Changing it together with the text gives two
        // separate changes with a long equal stretch between them.
        std::u16string note;
    } versions[] = {
        {"first", text, u"a"},
        {"a word in the middle", edited, u"a"},
        {"the same again", edited, u"a"},
        {"a word in the middle and the member after it", text, u"bb"},
        // U+1F600 to U+1F601: the two share their first unit, the cut runs through the pair.
        {"half a pair", text.substr(0, middle) + u"\U0001F601" + text.substr(middle + 2), u"bb"},
        {"the end cut off", text.substr(0, text.size() - 5000), u"bb"},
        {"most of it new", bigChange, u"bb"},
        {"back to the first", text, u"a"},
    };
    // The order of the rows matters, because each one is a change from the row above it: moving a
    // row tests another difference.
    for (const auto& [name, version, note] : versions) {
        // Without this an acknowledgement of an earlier version could be taken for the one
        // awaited.
        host->messages.clear();
        ASSERT_EQ(host->post(u"{\"type\":\"big\",\"text\":\"" + version + u"\",\"note\":\"" + note + u"\"}"),
                  S_OK);
        const auto ack = host->waitForMessage(u"\"bigack\"", 30s);
        ASSERT_TRUE(ack) << name;
        EXPECT_EQ(parsed(*ack)["length"], version.size()) << name;
        // Decisive where the length does not change, as with the half pair: U+1F601 also takes two
        // units.
        EXPECT_EQ(parsed(*ack)["hash"], pageHash(version)) << name;
    }
}

TEST_F(ChromiumWebView, AdditionalObjectsCarryTheFilesPaths) {
    // The space in the name shows that the path arrives as it is, without URL escapes.
    const auto file = scratch->path() / "dropped note.md";
    std::ofstream(file) << "# note\n";
    host->execute(
        uR"(document.getElementById('f').onchange = () =>
        chrome.webview.postMessageWithAdditionalObjects({type: 'drop'}, [document.getElementById('f').files[0], null]); 1)");
    DevToolsClient devtools(host->profile());
    const std::string page = devtools.attachToPage("https://app.kestrune.invalid/");
    // A page script may not choose files for an input, so DevTools does it. This gets a handle to
    // the element; the handle belongs to the attached session, which is why both calls pass the
    // same one.
    const std::string input =
        devtools.call("Runtime.evaluate", {{"expression", "document.getElementById('f')"}},
                      page)["result"]["objectId"];
    devtools.call("DOM.setFileInputFiles", {{"files", {file.string()}}, {"objectId", input}}, page);
    const auto drop = host->waitForMessage(u"\"drop\"");
    ASSERT_TRUE(drop);
    // The host expects Windows paths: /tmp/a/dropped note.md becomes Z:\tmp\a\dropped note.md.
    std::u16string windowsPath = u"Z:" + toUtf16(file.string());
    for (char16_t& unit : windowsPath)
        if (unit == u'/') unit = u'\\';
    // The null keeps its place as an entry without a path, so positions match those in the page's
    // array.
    ASSERT_EQ(drop->files.size(), 2u);
    EXPECT_EQ(drop->files[0], windowsPath);
    EXPECT_EQ(drop->files[1], std::nullopt);

    host->execute(u"chrome.webview.postMessage({type: 'nofiles'}); 1");
    const auto none = host->waitForMessage(u"\"nofiles\"");
    ASSERT_TRUE(none);
    // A message posted without objects gives an empty list.
    EXPECT_TRUE(none->files.empty());
    // An object that is neither a file nor null is refused in the page itself, as an exception the
    // calling script can catch.
    EXPECT_EQ(host->execute(u"(() => { try { chrome.webview.postMessageWithAdditionalObjects({}, "
                            u"['x']); return 'posted'; }"
                            u" catch (e) { return e.name; } })()"),
              u"\"TypeError\"");
}

TEST_F(ChromiumWebView, WindowOpenRaisesNewWindowRequestedAndOpensNothing) {
    host->routes[std::u16string(APP) + u"popup.html"] = {200, u"OK", u"Content-Type: text/html\r\n",
                                                         "<p>popup"};
    // The count is compared with its earlier value because the host is shared by the suite.
    const int before = host->newWindows;
    DevToolsClient devtools(
        host->profile());  // a user gesture, as a click gives one: else the popup blocker acts
    devtools.call(
        "Runtime.evaluate",
        {{"expression", "window.w = window.open('https://app.kestrune.invalid/popup.html'); 1"},
         {"userGesture", true}},
        devtools.attachToPage("https://app.kestrune.invalid/"));
    ASSERT_TRUE(TestHost::runUntil([&] { return host->newWindows == before + 1; }));
    // The script still gets a window object from window.open, but one that soon reports itself
    // closed.
    EXPECT_TRUE(TestHost::runUntil([&] { return host->execute(u"window.w.closed") == u"true"; }));
    // The popup's address has a route, so had it been loaded, the request would be in this list.
    for (const SeenRequest& request : host->requests)
        EXPECT_NE(request.uri, std::u16string(APP) + u"popup.html");
    EXPECT_EQ(host->execute(u"1 + 1"), u"2");  // the opener still runs
}

TEST_F(ChromiumWebView, HostKeysAndMouseButtonsReachTheHostNotThePage) {
    // The listener sits on the window in the capture phase and notes for each key down that
    // reaches the page its code and whether its default action was already prevented.
    host->execute(
        u"window.pageKeys = []; window.addEventListener('keydown', e => pageKeys.push(e.keyCode + "
        u"':' + e.defaultPrevented), true); 1");
    DevToolsClient devtools(host->profile());
    const std::string page = devtools.attachToPage("https://app.kestrune.invalid/");
    // Sends a key down and a key up, as a real press does. The modifiers are bits: 1 for Alt, 2
    // for Ctrl.
    const auto press = [&](int code, const char* key, int modifiers) {
        for (const char* type : {"rawKeyDown", "keyUp"})
            devtools.call("Input.dispatchKeyEvent",
                          {{"type", type},
                           {"windowsVirtualKeyCode", code},
                           {"key", key},
                           {"code", key},
                           {"modifiers", modifiers}},
                          page);
    };
    host->keys.clear();
    press(122, "F11", 0);
    press(122, "F11", 1);  // with Alt: a system key
    press(166, "BrowserBack", 0);
    press(80, "p", 2);     // Ctrl+P: a browser shortcut, kept from the browser, left to the page
    press(123, "F12", 0);  // developer tools are off
    press(65, "a", 2);     // Ctrl+A belongs to the page and stays as it is
    // Three of the six presses belong to the host, each with a down and an up. The assertion also
    // keeps the loop below from reading past the end of the list.
    ASSERT_TRUE(TestHost::runUntil([&] { return host->keys.size() == 6; }));
    // The codes in hexadecimal: 122 is 0x7A, 166 is 0xA6. Alt turns the same F11 into the system
    // kinds.
    const std::pair<COREWEBVIEW2_KEY_EVENT_KIND, UINT> expected[] = {
        {COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN, 0x7A},
        {COREWEBVIEW2_KEY_EVENT_KIND_KEY_UP, 0x7A},
        {COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_DOWN, 0x7A},
        {COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_UP, 0x7A},
        {COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN, 0xA6},
        {COREWEBVIEW2_KEY_EVENT_KIND_KEY_UP, 0xA6},
    };
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(host->keys[i].kind, expected[i].first) << i;
        EXPECT_EQ(host->keys[i].virtualKey, expected[i].second) << i;
    }
    // The host's keys are missing altogether. Of the others the page sees all three, but for P and
    // F12 the browser's own action is already prevented, while A keeps its default.
    EXPECT_EQ(host->execute(u"pageKeys"), u"[\"80:true\",\"123:true\",\"65:false\"]");

    host->execute(
        u"window.menus = []; window.addEventListener('contextmenu', e => "
        u"menus.push(e.defaultPrevented)); 1");
    for (const char* type : {"mousePressed", "mouseReleased"})
        devtools.call("Input.dispatchMouseEvent",
                      {{"type", type},
                       {"x", 10},
                       {"y", 10},
                       {"button", "right"},
                       {"buttons", 2},
                       {"clickCount", 1}},
                      page);
    // The page still hears of the right click, but with its default prevented, so no browser menu
    // opens.
    EXPECT_TRUE(TestHost::runUntil([&] { return host->execute(u"menus") == u"[true]"; }));

    // Cleared so that only commands caused by the click below are examined.
    host->windowMessages.clear();
    for (const char* type : {"mousePressed", "mouseReleased"})
        devtools.call("Input.dispatchMouseEvent",
                      {{"type", type},
                       {"x", 10},
                       {"y", 10},
                       {"button", "back"},
                       {"buttons", 8},
                       {"clickCount", 1}},
                      page);
    // The button reaches the host's window as an application command, the way Windows reports it.
    // Other window messages may come in between, so the list is searched.
    ASSERT_TRUE(TestHost::runUntil([&] {
        for (const auto& message : host->windowMessages)
            if (message.message == WM_APPCOMMAND) return true;
        return false;
    }));
    for (const auto& message : host->windowMessages) {
        if (message.message == WM_APPCOMMAND) {
            EXPECT_EQ(platform::appCommandOf(message.lParam),
                      APPCOMMAND_BROWSER_BACKWARD);
        }
    }
    // The browser must not go back by itself as well; the address, fragment included, is
    // unchanged.
    EXPECT_EQ(host->execute(u"location.href"), u"\"https://app.kestrune.invalid/index.html#part\"");
}

TEST_F(ChromiumWebView, PermissionsDownloadsAndDialogsAreRefused) {
    host->execute(
        u"Promise.all(['geolocation', 'notifications', 'camera'].map(name => "
        u"navigator.permissions.query({name})"
        u".then(s => s.state))).then(states => chrome.webview.postMessage({type: 'permissions', "
        u"states})); 1");
    const auto permissions = host->waitForMessage(u"\"permissions\"");
    ASSERT_TRUE(permissions);
    // The answers stand in the order of the queried names, and "denied" rather than "prompt" means
    // that the page would not even get to ask.
    EXPECT_EQ(parsed(*permissions)["states"], json({"denied", "denied", "denied"}));

    const int before = host->downloads;
    // A blob holds the content in the page, so the download needs neither a route nor the network.
    host->execute(
        u"const a = document.createElement('a'); a.href = URL.createObjectURL(new Blob(['x'])); "
        u"a.download = 'x.txt'; document.body.append(a); a.click(); 1");
    EXPECT_TRUE(TestHost::runUntil([&] { return host->downloads == before + 1; }));

    // Both dialogs have to end without a user: one left open would block the script, and execute
    // would get no result.
    EXPECT_EQ(host->execute(u"alert('hi'); confirm('sure?') ? 'yes' : 'dismissed'"),
              u"\"dismissed\"");
}

TEST_F(ChromiumWebView, ScriptsTitleSuspendAndPrint) {
    EXPECT_EQ(host->execute(u"({a: [1, 'x', null], b: true})"),
              u"{\"a\":[1,\"x\",null],\"b\":true}");
    // JSON has no undefined, so it becomes null. A script that throws gives the same text, not a
    // failed call.
    EXPECT_EQ(host->execute(u"undefined"), u"null");
    EXPECT_EQ(host->execute(u"throw new Error('no')"), u"null");

    platform::setWindowTitle(host->window, u"Notes \u2014 Kestrune");
    EXPECT_TRUE(TestHost::runUntil(
        [&] { return host->execute(u"document.title") == u"\"Notes \u2014 Kestrune\""; }));
    // The host's window title wins: a title set by the page is replaced again, without another
    // call by the host.
    host->execute(u"document.title = 'page wants this'; 1");
    EXPECT_TRUE(TestHost::runUntil(
        [&] { return host->execute(u"document.title") == u"\"Notes \u2014 Kestrune\""; }));

    // QueryInterface hands over a reference, which is given back with Release once the page has
    // been resumed.
    ICoreWebView2_3* webView3 = nullptr;
    ASSERT_EQ(
        host->webView->QueryInterface(IID_ICoreWebView2_3, reinterpret_cast<void**>(&webView3)),
        S_OK);
    // The flag is true only while TrySuspend runs, so a completion from inside the call is caught
    // by the handler. The handler captures these locals by reference and must have run before the
    // test ends.
    bool inCall = true, completed = false;
    BOOL suspended = FALSE;
    auto* handler =
        makeCallback<ICoreWebView2TrySuspendCompletedHandler>([&](HRESULT result, BOOL ok) {
            EXPECT_FALSE(inCall) << "completions come from the loop";
            EXPECT_EQ(result, S_OK);
            suspended = ok;
            completed = true;
            return S_OK;
        });
    EXPECT_EQ(webView3->TrySuspend(handler), S_OK);
    inCall = false;
    // Gives up the test's own reference before the completion has come; from here on the callback
    // lives by the reference the web view holds.
    handler->Release();
    ASSERT_TRUE(TestHost::runUntil([&] { return completed; }));
    EXPECT_TRUE(suspended);
    // Resumed before the next script, so that the page runs again for the checks that follow.
    EXPECT_EQ(webView3->Resume(), S_OK);
    webView3->Release();
    EXPECT_EQ(host->execute(u"document.visibilityState !== undefined"), u"true");

    // A counter takes the place of print, so no dialog opens, and the count shows that ShowPrintUI
    // goes through the page's own window.print.
    host->execute(u"window.printed = 0; window.print = () => window.printed++; 1");
    ICoreWebView2_16* webView16 = nullptr;
    ASSERT_EQ(
        host->webView->QueryInterface(IID_ICoreWebView2_16, reinterpret_cast<void**>(&webView16)),
        S_OK);
    EXPECT_EQ(webView16->ShowPrintUI(COREWEBVIEW2_PRINT_DIALOG_KIND_BROWSER), S_OK);
    webView16->Release();
    EXPECT_TRUE(TestHost::runUntil([&] { return host->execute(u"window.printed") == u"1"; }));
}

TEST(ChromiumStart, NoBrowserWhereNamedFailsTheFactory) {
    ScratchFolder scratch;
    // The folder exists but is empty, so the failure comes from the missing browser and not from a
    // bad path.
    setenv("WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", scratch.path().c_str(), 1);
    TestHost host;
    const HRESULT result = host.callFactory(scratch.path() / "profile");
    // Reset before the checks, so that a failing one cannot leave the variable behind for later
    // tests.
    unsetenv("WEBVIEW2_BROWSER_EXECUTABLE_FOLDER");
    EXPECT_TRUE(FAILED(result));
    // Runs the loop for a while, since a completion sent by mistake could only arrive there.
    TestHost::runFor(200ms);
    EXPECT_FALSE(host.environmentDone);
}

TEST(ChromiumStart, BrowserDyingAtStartFailsTheEnvironmentLater) {
    ScratchFolder scratch;
    const auto fake = scratch.path() / "chromium";
    // The temporary stream is closed at the end of the statement, so the script is completely
    // written before anything runs it.
    std::ofstream(fake) << "#!/bin/sh\nexit 3\n";
    std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
    setenv("WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", scratch.path().c_str(), 1);
    TestHost host;
    const HRESULT result = host.callFactory(scratch.path() / "profile");
    unsetenv("WEBVIEW2_BROWSER_EXECUTABLE_FOLDER");
    // The program could be started, so the factory succeeds; that it dies at once is known only
    // later and reaches the host through the completion.
    ASSERT_EQ(result, S_OK);
    EXPECT_FALSE(host.environmentDone) << "never inside the factory call";
    EXPECT_TRUE(FAILED(host.waitForEnvironment()));
    EXPECT_EQ(host.environment, nullptr);
}

// Gives each test a browser of its own, because these tests crash, kill or close it.
class ChromiumLifetime : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("WEBVIEW2_BROWSER_EXECUTABLE_FOLDER");
        enableDebugPort();
        serveApp(host);
        ASSERT_TRUE(host.start(scratch.path() / "profile"));
        ASSERT_TRUE(host.waitForMessage(u"\"ready\"", 20s));
    }
    // Declared before the host because members are destroyed in reverse order: the host ends its
    // browser first, then the folder with the profile is removed.
    ScratchFolder scratch;
    TestHost host;
};

TEST_F(ChromiumLifetime, RendererCrashRaisesProcessFailedOnce) {
    DevToolsClient devtools(host.profile());
    // A crashed page can't answer the command, so it goes out with send and not with call, which
    // other commands use for their results.
    devtools.send("Page.crash", json::object(),
                  devtools.attachToPage("https://app.kestrune.invalid/"));
    EXPECT_TRUE(TestHost::runUntil([&] { return host.processFailures > 0; }));
    // Allows time for a second report of the same crash, which the exact count below would then
    // show.
    TestHost::runFor(500ms);
    EXPECT_EQ(host.processFailures, 1);
}

TEST_F(ChromiumLifetime, BrowserGoneRaisesProcessFailed) {
    DevToolsClient devtools(host.profile());
    const pid_t browser = browserPid(devtools);
    ASSERT_GT(browser, 0);
    kill(browser, SIGKILL);
    EXPECT_TRUE(TestHost::runUntil([&] { return host.processFailures > 0; }));
    // Stricter than processEnded: the browser counts as gone only when it has been reaped, and a
    // zombie would keep this waiting.
    EXPECT_TRUE(TestHost::runUntil([&] { return processGone(browser); })) << "the loader reaps it";
    TestHost::runFor(300ms);
    EXPECT_EQ(host.processFailures, 1);
}

TEST_F(ChromiumLifetime, CloseEndsTheBrowserAndRaisesNothingMore) {
    DevToolsClient devtools(host.profile());
    const pid_t browser = browserPid(devtools);
    ASSERT_GT(browser, 0);
    host.close();
    EXPECT_TRUE(TestHost::runUntil([&] { return processGone(browser); }, 10s));
    // An end that the host asked for is no failure of the browser.
    EXPECT_EQ(host.processFailures, 0);
    EXPECT_TRUE(FAILED(host.post(u"{}")));
}

TEST_F(ChromiumLifetime, PageGoneClosesTheHostWindow) {
    DevToolsClient devtools(host.profile());
    const json targets = devtools.call("Target.getTargets");
    // Closes only the page's target and leaves the browser process alone, so what the host gets is
    // a request to close its window and not a process failure.
    for (const json& target : targets["targetInfos"])
        if (target.value("type", "") == "page")
            devtools.call("Target.closeTarget", {{"targetId", target["targetId"]}});
    EXPECT_TRUE(TestHost::runUntil([&] {
        return std::any_of(
            host.windowMessages.begin(), host.windowMessages.end(),
            [](const platform::Message& m) { return m.message == WM_CLOSE; });
    }));
    EXPECT_EQ(host.processFailures, 0);
}

// The browser never outlives its host: not when the host is killed (the watchdog ends it),
// not when it exits without closing the web view (the library's teardown ends it).
TEST(ChromiumLifetimeOfTheHost, BrowserEndsWithItsHost) {
    for (const char* how : {"kill", "exit"}) {
        ScratchFolder scratch;
        enableDebugPort();
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The helper's standard output becomes the pipe's write end, and its copy of the read end
        // is closed.
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string profile = (scratch.path() / "profile").string();
        char* argv[] = {const_cast<char*>(HOST_THAT_ENDS), const_cast<char*>(profile.c_str()),
                        const_cast<char*>(how), nullptr};
        pid_t helper = 0;
        ASSERT_EQ(posix_spawn(&helper, HOST_THAT_ENDS, &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // The parent has to drop its own write end: read reports the end of the data only when no
        // copy of that end is open, and the loop below would otherwise wait forever.
        close(out[1]);
        std::string printed;
        char buffer[64];
        ssize_t got;
        while ((got = read(out[0], buffer, sizeof buffer)) > 0)
            printed.append(buffer, static_cast<std::size_t>(got));
        close(out[0]);
        int status = 0;
        waitpid(helper, &status, 0);
        // Gives 0 when the helper printed nothing, for example because its start failed, and the
        // assertion below stops the test.
        const pid_t browser = std::atoi(printed.c_str());
        ASSERT_GT(browser, 0) << how;
        // The browser was the helper's child, not ours, so it can't be waited for here, and nobody
        // may have reaped it yet; a zombie therefore counts as ended.
        EXPECT_TRUE(TestHost::runUntil([&] { return processEnded(browser); }, 10s)) << how;
    }
}

// A browser that hangs (it ignores the end of its pipe) is ended by the watchdog when the
// host is killed.
TEST(ChromiumLifetimeOfTheHost, WatchdogEndsAHungBrowserOfAKilledHost) {
    ScratchFolder scratch;
    const auto fake = scratch.path() / "chromium";
    // The id is written to another name and then moved, so the file the helper waits for appears
    // with its content complete. $$ is the shell's id, and exec keeps it, so the file names the
    // sleeping process itself.
    std::ofstream(fake)
        << "#!/bin/sh\necho $$ > \"$(dirname \"$0\")/pid.new\"; mv \"$(dirname \"$0\")/pid.new\" "
           "\"$(dirname \"$0\")/pid\"\nexec sleep 600\n";
    std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
    setenv("WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", scratch.path().c_str(), 1);
    const std::string profile = (scratch.path() / "profile").string();
    char* argv[] = {const_cast<char*>(HOST_THAT_ENDS), const_cast<char*>(profile.c_str()),
                    const_cast<char*>("hang"), nullptr};
    pid_t helper = 0;
    // The result is kept and checked only after the variable is reset, so a failed spawn does not
    // leave it set.
    const int spawned = posix_spawn(&helper, HOST_THAT_ENDS, nullptr, nullptr, argv, environ);
    unsetenv("WEBVIEW2_BROWSER_EXECUTABLE_FOLDER");
    ASSERT_EQ(spawned, 0);
    int status = 0;
    waitpid(helper, &status, 0);
    // The helper must have died by its own SIGKILL; a normal exit, such as code 3 for a failed
    // factory call, means that it never got that far.
    ASSERT_TRUE(WIFSIGNALED(status));
    std::ifstream pidFile(scratch.path() / "pid");
    pid_t browser = 0;
    pidFile >> browser;
    ASSERT_GT(browser, 0);
    EXPECT_TRUE(TestHost::runUntil([&] { return processEnded(browser); }, 10s))
        << "still running: " << browser;
}

// A request the host leaves unanswered goes on to the network: here a server of the test's own.
TEST(ChromiumNetwork, UnansweredRequestGoesToTheNetwork) {
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Only this machine can connect. The port was left at 0 by the initialiser, so the system
    // picks a free one at bind, and getsockname reads it back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);
    // Runs on a thread of its own because accept and recv block, while the test's thread has to
    // keep the GLib loop going. It serves one connection and ends.
    std::thread server([listener] {
        const int client = accept(listener, nullptr, nullptr);
        if (client < 0) return;
        char request[4096];
        (void)recv(client, request, sizeof request, 0);
        // Without a Content-Length the body lasts until the connection closes, so the close below
        // is what completes the answer.
        const std::string reply =
            "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n"
            "<p id=n>from the network</p>";
        (void)send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
        close(client);
    });
    ScratchFolder scratch;
    unsetenv("WEBVIEW2_BROWSER_EXECUTABLE_FOLDER");
    TestHost host;
    // No route is set for this address, so the host has nothing to answer with.
    const std::u16string url = u"http://127.0.0.1:" + toUtf16(std::to_string(port)) + u"/page";
    ASSERT_TRUE(host.start(scratch.path() / "profile", url));
    EXPECT_TRUE(TestHost::runUntil(
        [&] {
            return host.execute(u"document.getElementById('n')?.textContent ?? ''") ==
                   u"\"from the network\"";
        },
        15s));
    // The host was asked about the page first, and only then did the request go out.
    EXPECT_EQ(host.requests.front().uri, url);
    // Wakes the thread if it still sits in accept because no connection came; closing the
    // descriptor alone need not do that, and join would hang.
    shutdown(listener, SHUT_RDWR);
    close(listener);
    server.join();
}

}  // namespace
}  // namespace quorva::test
