// The page channel through the handler the runtime calls: trust, size and form of each
// message, then the requests carried out here.
#include "webview/web_message.h"

#include <gtest/gtest.h>

#include "platform/window.h"
#include "resources/app_page.h"
#include "settings/settings_limits.h"
#include "support/host_fixture.h"
#include "support/page_texts.h"

namespace quorva {
namespace {

using namespace platform;
using nlohmann::json;

// Written out rather than taken from appPageUrl(), so that the test of that function has something
// independent to compare with.
const std::u16string APP_PAGE = u"https://app.kestrune.invalid/index.html";
const json FAILED = test::errorMessage(test::OPERATION_FAILED);

// Sends messages through webMessage as the runtime would and looks at what the fake web view was
// sent back. Work that the handler puts off runs only when a test calls drain().
class WebMessageTest : public test::HostTest {
protected:
    // The page at `source` posts `text` (UTF-8 JSON).
    void send(const std::string& text, std::optional<std::u16string> source = APP_PAGE) {
        sendWide(toWide(text, CP_UTF8, 0), std::move(source));
    }

    // A source of nullopt makes reading the sender's address fail. The handler must return S_OK
    // whatever the message holds, so refusals show only in the state and the posted messages.
    void sendWide(std::u16string text, std::optional<std::u16string> source = APP_PAGE) {
        test::FakeWebMessageArgs args;
        args.source = std::move(source);
        args.json = std::move(text);
        EXPECT_EQ(webMessage(&webView, &args), S_OK);
    }

    void sendJson(const json& message) { send(message.dump()); }

    // The types of the messages the page got.
    std::vector<std::string> postedTypes() const {
        // A message without a type is listed as an empty string, so it still counts in the
        // comparison.
        std::vector<std::string> types;
        for (const json& message : webView.posted) types.push_back(message.value("type", ""));
        return types;
    }

    // The currently shown document, as if one had been loaded.
    void loadDocument() {
        // No file is read: the entry carries the message that is posted when the document is shown
        // again.
        auto entry = std::make_unique<HistoryEntry>();
        entry->document.path = u"C:\\docs\\a.md";
        entry->document.message = {{"type", "document"}};
        app.history.entries.push_back(std::move(entry));
    }
};

TEST(AppPageUrl, OnlyTheIndexPageWithAnOptionalFragment) {
    EXPECT_EQ(appPageUrl(), APP_PAGE);
    // The comparison is exact, including letter case and scheme. Only a "#" may follow the
    // address, and after it anything goes, so "#section-2?x" passes while "?x=1" does not.
    const std::pair<std::u16string, bool> cases[] = {
        {APP_PAGE, true},
        {APP_PAGE + u"#", true},
        {APP_PAGE + u"#section-2?x", true},
        {APP_PAGE + u"?x=1", false},
        {APP_PAGE + u"/", false},
        {APP_PAGE + u"x", false},
        {u"https://app.kestrune.invalid/index.htm", false},
        {u"https://app.kestrune.invalid/", false},
        {u"https://app.kestrune.invalid/INDEX.html", false},
        {u"HTTPS://app.kestrune.invalid/index.html", false},
        {u"https://doc.kestrune.invalid/index.html", false},
        {u"http://app.kestrune.invalid/index.html", false},
        {u"", false},
    };
    for (const auto& [url, accepted] : cases) EXPECT_EQ(isAppPageUrl(url), accepted) << toUtf8(url);
}

TEST_F(WebMessageTest, AcceptedOnlyFromTheShownAppPage) {
    // Two addresses must both be the app page: the sender's, and the one the web view shows at
    // that moment. A frame passes only the second test, a message from a page already left only
    // the first.
    struct Case {
        const char* situation;
        std::optional<std::u16string> source;
        std::u16string shown;
        bool accepted;
    };
    const Case cases[] = {
        {"the app page", APP_PAGE, APP_PAGE, true},
        {"the app page with fragments", APP_PAGE + u"#a", APP_PAGE + u"#b", true},
        {"another file of the app origin", u"https://app.kestrune.invalid/other.html", APP_PAGE, false},
        {"the app page with a query", APP_PAGE + u"?x=1", APP_PAGE, false},
        {"a frame of another site", u"https://example.com/", APP_PAGE, false},
        {"the web view showing another page", APP_PAGE, u"https://example.com/", false},
        {"the web view showing a query", APP_PAGE, APP_PAGE + u"?x=1", false},
        {"an unreadable source", std::nullopt, APP_PAGE, false},
    };
    for (const Case& c : cases) {
        // Reset for each case; otherwise an accepted message would make the next refusal look
        // accepted.
        app.pageReady = false;
        webView.posted.clear();
        webView.source = c.shown;
        send(R"({"type": "ready"})", c.source);
        EXPECT_EQ(app.pageReady, c.accepted) << c.situation;
        EXPECT_EQ(webView.posted.size(), c.accepted ? 1u : 0u) << c.situation;
    }
}

TEST_F(WebMessageTest, MalformedMessagesAreIgnoredAndInvalidJsonReported) {
    // Valid JSON without a known type string is dropped silently, while text that does not parse
    // is answered with an error. Comments, trailing values, single quotes and empty text all count
    // as not parsing.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {R"({"type": "ready"})", {"init"}},
        {R"("ready")", {}},  // posted as a string
        {R"(["ready"])", {}},
        {R"(42)", {}},
        {R"({})", {}},
        {R"({"type": 5})", {}},
        {R"({"type": null})", {}},
        {R"({"kind": "ready"})", {}},
        {R"({"type": "Ready"})", {}},
        {R"({"type": "init"})", {}},  // outgoing only
        {R"({"type": "unknown"})", {}},
        {R"({"type": "ready")", {"error"}},
        {R"({"type": "ready"} /* comment */)", {"error"}},
        {R"({"type": "ready"} {})", {"error"}},
        {R"({'type': 'ready'})", {"error"}},
        {"", {"error"}},
    };
    for (const auto& [text, types] : cases) {
        webView.posted.clear();
        send(text);
        EXPECT_EQ(postedTypes(), types) << text;
    }
}

TEST_F(WebMessageTest, InvalidJsonSendsTheFailureText) {
    send(R"({"type": )");
    EXPECT_EQ(webView.posted, std::vector<json>{FAILED});
}

TEST_F(WebMessageTest, UnreadableMessagesAreIgnored) {
    test::FakeWebMessageArgs args;
    args.json = std::nullopt;
    // The message text cannot be read here. The next two calls lack the arguments and the web
    // view, and none of the three may post a reply.
    EXPECT_EQ(webMessage(&webView, &args), S_OK);
    EXPECT_EQ(webMessage(&webView, nullptr), S_OK);
    EXPECT_EQ(webMessage(nullptr, &args), S_OK);
    EXPECT_TRUE(webView.posted.empty());
}

TEST_F(WebMessageTest, SizeLimitCountsUtf8Bytes) {
    // Not JSON from its first character, so a message that passes the size test is answered
    // at once with the failure text. "é" is one UTF-16 unit and two UTF-8 bytes: only the
    // UTF-8 length decides.
    for (const std::size_t size : {MAX_PAGE_MESSAGE_BYTES, MAX_PAGE_MESSAGE_BYTES + 1}) {
        // The "é" fills two bytes, so size - 2 marks complete the length. One byte over the limit,
        // the text has exactly MAX_PAGE_MESSAGE_BYTES UTF-16 units, so a check that counted units
        // would let it through.
        std::u16string text = u"é" + std::u16string(size - 2, u'!');
        ASSERT_EQ(toUtf8(text).size(), size);
        webView.posted.clear();
        sendWide(std::move(text));
        EXPECT_EQ(webView.posted, size == MAX_PAGE_MESSAGE_BYTES ? std::vector<json>{FAILED} : std::vector<json>{})
            << size;
    }
}

TEST_F(WebMessageTest, AFailureInsideAHandlerIsReportedAndKeepsWhatChanged) {
    app.pageReady = false;
    // Only one post fails, so the error message that follows can still reach the page.
    webView.failNextPost = true;  // the `init` message cannot be sent
    send(R"({"type": "ready"})");
    EXPECT_EQ(webView.posted, std::vector<json>{FAILED});
    // The flag is set before init is posted and is not taken back when the post fails.
    EXPECT_TRUE(app.pageReady);
}

TEST_F(WebMessageTest, ReadyAnswersWithInitThenOpensTheWelcomeDocument) {
    app.pageReady = false;
    app.appDir = u"C:\\Kestrune";
    app.settings = {{"darkMode", true}, {"fontSize", 16}};
    app.recent = json::array({{{"name", "a.md"}, {"path", "C:\\docs\\a.md"}}});
    send(R"({"type": "ready"})");
    EXPECT_TRUE(app.pageReady);
    // The version is a literal and has to be changed together with the program's own.
    const json init = {{"type", "init"}, {"settings", app.settings}, {"recent", app.recent}, {"version", "1.0.5"}};
    EXPECT_EQ(webView.posted, std::vector<json>{init});
    // The handler only stores the path and leaves the opening to a posted window message, so the
    // path is still there before drain() and gone after it.
    EXPECT_EQ(app.startupPath, u"C:\\Kestrune\\samples\\Welcome.md");
    drain();
    EXPECT_EQ(app.startupPath, u"") << "the window procedure opened it";
}

TEST_F(WebMessageTest, ReadyKeepsADocumentAskedForEarlier) {
    // A path that is already waiting, such as one from the command line, wins over the welcome
    // document.
    app.startupPath = u"C:\\docs\\from-command-line.md";
    send(R"({"type": "ready"})");
    EXPECT_EQ(app.startupPath, u"C:\\docs\\from-command-line.md");
    drain();
    EXPECT_EQ(app.startupPath, u"");
}

TEST_F(WebMessageTest, ReadyAgainAfterALoadSendsInitAndNoPendingOpen) {
    send(R"({"type": "ready"})");
    // Lets the first ready message finish its pending open, so that anything opened later must
    // come from the second one.
    drain();
    loadDocument();
    app.startupPath = u"C:\\docs\\dropped-meanwhile.md";
    webView.posted.clear();

    send(R"({"type": "ready"})");
    drain();
    // The order matters: a reloaded page needs its settings from init before it gets the document.
    EXPECT_EQ(postedTypes(), (std::vector<std::string>{"init", "document"})) << "the shown document again";
    EXPECT_EQ(app.startupPath, u"C:\\docs\\dropped-meanwhile.md") << "no open-pending message was posted";
}

TEST_F(WebMessageTest, SettingsReplaceTheWholeObjectAndApplyAtOnce) {
    // The key "old" is missing from the new settings, so it would survive a merge but not a
    // replacement.
    app.settings = {{"darkMode", false}, {"old", 1}};
    sendJson(json{{"type", "settings"}, {"settings", {{"darkMode", true}, {"fontSize", 18}}}});
    EXPECT_EQ(app.settings, (json{{"darkMode", true}, {"fontSize", 18}}));
    EXPECT_TRUE(darkTitleBar(app.window));
    EXPECT_TRUE(webView.posted.empty()) << "no reply";

    // Without an object under "settings" the message is ignored and the earlier settings stay as
    // they were.
    for (const json& ignored : {json{{"type", "settings"}},
                                json{{"type", "settings"}, {"settings", json::array({1, 2})}},
                                json{{"type", "settings"}, {"settings", "darkMode"}},
                                json{{"type", "settings"}, {"settings", nullptr}}}) {
        sendJson(ignored);
        EXPECT_EQ(app.settings, (json{{"darkMode", true}, {"fontSize", 18}})) << ignored.dump();
    }
}

TEST_F(WebMessageTest, SettingsUpTo32767BytesOfUnescapedUtf8) {
    // {"k":"…"} is eight bytes around the text; "あ" counts three bytes, not "\u3042".
    for (const std::size_t size : {32'767u, 32'768u}) {
        std::string text;
        for (int i = 0; i < 10'000; ++i) text += "あ";
        text.append(size - 8 - text.size(), 'x');
        const json settings = {{"k", text}};
        // The last argument turns off ASCII escaping, so this measures plain UTF-8.
        ASSERT_EQ(settings.dump(-1, ' ', false).size(), size);
        app.settings = json::object();
        sendJson(json{{"type", "settings"}, {"settings", settings}});
        // A refused object leaves the empty settings from above in place, so equality tells
        // whether it was accepted.
        EXPECT_EQ(app.settings == settings, size == 32'767u) << size;
    }
}

TEST_F(WebMessageTest, SettingsNestedDeeperThanASaveCanHoldAreRefused) {
    for (const std::size_t levels : {MAX_SETTINGS_DEPTH, MAX_SETTINGS_DEPTH + 1}) {
        json settings = json::array();
        // The innermost array is one level and the object around everything another, so the loop
        // adds levels - 2 arrays. For 4 levels it runs twice: 1 + 2 + 1 = 4.
        for (std::size_t level = 2; level < levels; ++level) settings = json::array({std::move(settings)});
        settings = {{"x", std::move(settings)}};
        app.settings = json::object();
        sendJson(json{{"type", "settings"}, {"settings", settings}});
        EXPECT_EQ(app.settings == settings, levels == MAX_SETTINGS_DEPTH) << levels;
    }
}

TEST_F(WebMessageTest, DeeplyNestedMessagesCannotOverflowTheStack) {
    const std::string deep = std::string(1'000'000, '[') + std::string(1'000'000, ']');
    // The text is joined by hand, because writing out a json value nested this deep would itself
    // recurse once per level.
    send(R"({"type": "settings", "settings": {"a": )" + deep + "}}");
    EXPECT_EQ(app.settings, json::object()) << "far over the size limit";
    send(R"({"type": "exportHtml", "content": )" + deep + "}");
    drain();
    // Covers both messages: neither gets a reply, not even an error.
    EXPECT_TRUE(webView.posted.empty());
}

TEST_F(WebMessageTest, ExternalLinksOpenFromAUiTask) {
    // The second string is what the host writes to stderr when it opens a link. Other schemes,
    // addresses with user information and empty ones must write nothing.
    const std::pair<std::string, std::string> cases[] = {
        {"https://example.com/a?b=c#d", "open: https://example.com/a?b=c#d\n"},
        {"mailto:someone@example.com", ""},
        {"https://user@example.com/", ""},
        {"", ""},
    };
    for (const auto& [url, opened] : cases) {
        // Captures cannot be nested, so each one is read before the next begins. The first covers
        // the callback itself, the second the task that runs in drain().
        testing::internal::CaptureStderr();
        sendJson(json{{"type", "external"}, {"url", url}});
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << url << ": nothing opens inside the callback";
        testing::internal::CaptureStderr();
        drain();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), opened) << url;
    }
    testing::internal::CaptureStderr();
    // A url that is not a string is ignored without an error reply.
    send(R"({"type": "external", "url": 5})");
    drain();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(webView.posted.empty());
}

TEST_F(WebMessageTest, FullScreenTogglesWithoutAReply) {
    send(R"({"type": "fullscreen"})");
    EXPECT_TRUE(app.fullScreen);
    // The "on" field has no effect: the message only toggles, so this second one leaves full
    // screen although it says true.
    send(R"({"type": "fullscreen", "on": true})");
    EXPECT_FALSE(app.fullScreen);
    EXPECT_TRUE(webView.posted.empty());
}

}  // namespace
}  // namespace quorva
