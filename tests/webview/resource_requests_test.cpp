// The web view's side of its requests: every context and header reaches the decision as
// it should, and every answer becomes a response of the fake environment.
#include "webview/resource_requests.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "actions/history_stepping.h"
#include "support/host_fixture.h"
#include "support/request_answers.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;

constexpr auto DOCUMENT = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT;
constexpr auto STYLESHEET = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_STYLESHEET;
constexpr auto IMAGE = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_IMAGE;
constexpr auto SCRIPT = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_SCRIPT;
constexpr auto XHR = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_XML_HTTP_REQUEST;
constexpr auto FETCH = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_FETCH;

using namespace test::requests;

// One request and the answer expected for it. The defaults describe a plain GET without an Origin
// header, so a row names only what differs.
struct Row {
    const char* name;
    std::u16string uri;
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT context;
    Answer answer;
    std::u16string method = u"GET";
    std::optional<std::u16string> origin = std::nullopt;  // the Origin header
};

// Puts a small page bundle and a docs folder on disk and runs rows of requests through the real
// event handler against a fake environment.
class ResourceRequestsTest : public test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        dir.write("assets/index.html", INDEX);
        dir.write("assets/js/app.js", "export {};");
        dir.write("docs/a.md", "# a");
        dir.write("docs/img/a.png", "png a");

        // The host works with Windows paths, so the POSIX folders are translated through the drive
        // map before they are stored.
        app.assetsDir = app.assetsRoot = test::windowsPath(dir.path() / "assets");
        docs = test::windowsPath(dir.path() / "docs");
    }

    // A document of the docs folder becomes current.
    DocumentRecord& loadDocument() {
        // Builds the history entry by hand, without the loading code. The folder and its resolved
        // form are equal because no link lies inside the docs path.
        auto entry = std::make_unique<HistoryEntry>();
        entry->document.path = docs + u"\\a.md";
        entry->document.folder = docs;
        entry->document.resolvedFolder = docs;
        entry->document.message = {{"type", "document"}};
        app.history.entries.push_back(std::move(entry));
        return currentDocument();
    }

    void expectAnswers(const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            test::FakeResourceRequestedArgs args;
            args.request.uri = row.uri;
            args.request.method = row.method;
            args.context = row.context;
            // Set only when the row has one, so that a missing Origin header stays distinct from
            // an empty one.
            if (row.origin) args.request.headers.values[u"Origin"] = *row.origin;

            EXPECT_EQ(webResourceRequested(&environment, &args), S_OK);

            // The getters hand out references that the handler must give back. A count above 1 is
            // a leak, and 0 would mean one release too many.
            EXPECT_EQ(args.request.references, 1u) << "the request is released";
            EXPECT_EQ(args.request.headers.references, 1u) << "the headers are released";
            // Status 0 stands for a request the handler leaves alone: with no response set, the
            // web view goes on to load it itself.
            if (row.answer.status == 0) {
                EXPECT_EQ(args.response, nullptr);
                continue;
            }
            // A failed ASSERT returns from this helper, so the remaining rows are not run; the
            // checks below would dereference null.
            ASSERT_NE(args.response, nullptr);
            EXPECT_EQ(args.response->status, row.answer.status);
            EXPECT_EQ(args.response->body, row.answer.body);
            const std::u16string& headers = args.response->headers;
            // Compared as a prefix because more headers follow; the line break at its end keeps a
            // longer type from matching. The full blocks are checked in the tests of
            // setResourceResponse.
            EXPECT_TRUE(headers.starts_with(u"Content-Type: " + row.answer.type + u"\r\n")) << toUtf8(headers);
            // Files of the page bundle may be stored but must be revalidated, while document
            // images and refusals must not be stored at all.
            EXPECT_NE(headers.find(row.answer.pageProfile ? u"Cache-Control: no-cache\r\n" : u"Cache-Control: no-store\r\n"),
                      headers.npos);
        }
    }

    std::u16string docs;
};

TEST_F(ResourceRequestsTest, EveryContextReachesTheDecisionAndEveryAnswerBecomesAResponse) {
    loadDocument();
    // The same file is expected for an image element and for FETCH and XHR from the page. The
    // later rows ask for it too, but with another origin or context, and are blocked.
    const Answer a = served("png a", u"image/png", false);
    expectAnswers({
        {"the page", APP, DOCUMENT, served(INDEX, u"text/html; charset=utf-8", true)},
        {"a script of the bundle", APP + u"js/app.js", SCRIPT,
         served("export {};", u"text/javascript; charset=utf-8", true)},
        {"POST", APP + u"index.html", DOCUMENT, BLOCKED, u"POST"},
        {"an image", DOC + u"img/a.png", IMAGE, a},
        {"fetched by the page", DOC + u"img/a.png", FETCH, a, u"GET", PAGE_ORIGIN},
        {"XHR of the page", DOC + u"img/a.png", XHR, a, u"GET", PAGE_ORIGIN},
        {"fetched by another origin", DOC + u"img/a.png", FETCH, BLOCKED, u"GET", u"https://example.com"},
        {"a navigation", DOC + u"img/a.png", DOCUMENT, BLOCKED},
        {"a script", DOC + u"img/a.png", SCRIPT, BLOCKED},
        {"a style sheet", DOC + u"img/a.png", STYLESHEET, BLOCKED},
        {"missing", DOC + u"img/missing.png", IMAGE, UNAVAILABLE},
        {"a remote image", u"https://example.com/a.png", IMAGE, NETWORK_BLOCKED},
    });
}

TEST_F(ResourceRequestsTest, RemoteImagesFollowTheSettingsAsJsonBooleans) {
    const std::vector<Row> image = {{"an https image", u"https://example.com/a.png", IMAGE, NETWORK_BLOCKED}};
    // The text "true" is not a JSON boolean, so the image stays blocked just as without any
    // setting.
    app.settings = {{"allowRemoteImages", "true"}};
    expectAnswers(image);
    app.settings = {{"allowRemoteImages", true}};
    expectAnswers({{"an https image", u"https://example.com/a.png", IMAGE, LET_THROUGH}});
    // This replaces the whole settings object, so allowRemoteImages is gone and the listed site
    // alone lets the image through.
    app.settings = {{"remoteImageSites", {"example.com"}}};
    expectAnswers({{"an https image of a listed site", u"https://example.com/a.png", IMAGE, LET_THROUGH}});
}

TEST_F(ResourceRequestsTest, HeadersAreReadOnlyForScriptRequestsToTheDocumentOrigin) {
    loadDocument();
    // Each row misses one condition: the first is no script request, the other two are fetches to
    // the app origin and to a foreign site rather than to the document origin.
    const std::pair<std::u16string, COREWEBVIEW2_WEB_RESOURCE_CONTEXT> unread[] = {
        {DOC + u"img/a.png", IMAGE}, {APP + u"js/app.js", FETCH}, {u"https://example.com/", FETCH}};
    for (const auto& [uri, context] : unread) {
        test::FakeResourceRequestedArgs args;
        args.request.uri = uri;
        args.context = context;
        webResourceRequested(&environment, &args);
        EXPECT_EQ(args.request.headerReads, 0) << toUtf8(uri);
    }
    test::FakeResourceRequestedArgs args;
    args.request.uri = DOC + u"img/a.png";
    args.context = XHR;
    webResourceRequested(&environment, &args);
    // Only the number of reads matters here; no Origin header is set and the answer is not
    // checked.
    EXPECT_EQ(args.request.headerReads, 1);
}

TEST_F(ResourceRequestsTest, ShowingTheDocumentAgainRenewsItsImageBudget) {
    loadDocument();
    // Takes the whole budget at once, so not even the five bytes of "png a" fit any more.
    app.imageBudget.charge(ImageBudget::MAX_BYTES);
    expectAnswers({{"the budget is spent", DOC + u"img/a.png", IMAGE, BUDGET_SPENT}});
    // The next row asks for the same file, so only this call can explain why it is served again.
    postCurrentDocument(false);
    expectAnswers({{"shown again", DOC + u"img/a.png", IMAGE, served("png a", u"image/png", false)}});
}

TEST_F(ResourceRequestsTest, AnEventWithoutARequestIsLeftAlone) {
    // With null event arguments there is nothing to answer, yet the handler must still return
    // success and create no response.
    EXPECT_EQ(webResourceRequested(&environment, nullptr), S_OK);
    EXPECT_TRUE(environment.responses.empty());
}

}  // namespace
}  // namespace quorva
