// The decision for every request of the web view, over plain requests: a bundle and a
// document folder on disk, the current document, its image budget and the settings.
#include "resources/request_routing.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/inotify.h>
#include <unistd.h>

#include "platform/encoding/text_encoding.h"
#include "support/request_answers.h"
#include "support/temp_dir.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;

constexpr auto IMAGE = RequestContext::Image;
constexpr auto SCRIPT_REQUEST = RequestContext::Script;  // fetch or XMLHttpRequest
constexpr auto OTHER = RequestContext::Other;            // navigations, scripts, style sheets

using namespace test::requests;

const Answer NOT_IN_SNAPSHOT = refused(404, "Image is not in the loaded snapshot");
const Answer NEEDS_SNAPSHOT_URL = refused(404, "A versioned WSL snapshot URL is required");

// Tells whether anything opened a file since the watch began.
class OpenWatch {
public:
    // The watch sits on the file itself, not on one of its names, so an open through docs/leak.png
    // or docs/linked/secret.png is noticed too. The file has to exist by now, and earlier opens,
    // such as the write in SetUp, are not counted.
    explicit OpenWatch(const std::filesystem::path& file) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        ::inotify_add_watch(fd_, file.c_str(), IN_OPEN);
    }
    ~OpenWatch() { ::close(fd_); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool opened() const {
        char events[4096];
        // With nothing queued the non-blocking read fails at once with -1, which counts as not
        // opened. A successful read takes the events out of the queue, so a second call reports
        // only opens since the first.
        return ::read(fd_, events, sizeof events) > 0;
    }

private:
    int fd_;
};

// A status of 0 in answer means the request should pass through, and then body, type and profile
// are not compared. The last two members have defaults, so a row names a method or an Origin only
// where it matters.
struct Row {
    const char* name;
    std::u16string uri;
    RequestContext context;
    Answer answer;
    std::u16string method = u"GET";
    std::optional<std::u16string> origin = std::nullopt;  // the Origin header
};

class RequestRoutingTest : public ::testing::Test {
protected:
    // Many of these files exist in order to be refused: if they were missing, the same answer
    // would come back and the rule would go untested.
    void SetUp() override {
        dir.write("assets/index.html", INDEX);
        dir.write("assets/js/app.js", "export {};");
        dir.write("assets/notes.txt", "not servable");
        // Makes folder.js a directory with a servable extension, so the type lookup lets it by and
        // the refusal has to come from it not being a file.
        dir.write("assets/folder.js/inside.js", "");
        dir.write("outside/secret.png", "secret");
        dir.write("outside/secret.js", "secret");
        fs::create_symlink(dir.path() / "outside" / "secret.js", dir.path() / "assets" / "leak.js");
        dir.write("docs/a.md", "# a");
        dir.write("docs/img/a.png", "png a");
        dir.write("docs/img one.png", "png one");
        dir.write("docs/img/photo.JPG", "jpeg");
        dir.write("docs/b.png", "png b");
        dir.write("docs/notes.md", "notes");
        fs::create_symlink(dir.path() / "outside" / "secret.png", dir.path() / "docs" / "leak.png");
        fs::create_directory_symlink(dir.path() / "outside", dir.path() / "docs" / "linked");

        assets = test::windowsPath(dir.path() / "assets");
        docs = test::windowsPath(dir.path() / "docs");
    }

    // A document of the docs folder becomes current.
    DocumentRecord& loadDocument() {
        document.path = docs + u"\\a.md";
        document.folder = docs;
        document.resolvedFolder = docs;
        return document;
    }

    // Builds the request from the row and the fixture's present state. The image budget is spent
    // across calls, so their order within a test matters; each test gets a new fixture and with it
    // a fresh budget.
    ResourceAnswer route(const Row& row) {
        const ResourceRequest request{
            .uri = row.uri,
            .method = row.method,
            .context = row.context,
            .originHeader = [&] {
                // The header is handed over as a callback, so counting the calls shows whether
                // routing looked at it at all.
                ++originReads;
                return row.origin;
            },
        };
        return routeRequest(request, {
                                         .assetsDir = assets,
                                         .assetsRoot = assets,
                                         .document = document,
                                         .imageBudget = budget,
                                         .allowRemoteImages = allowRemoteImages,
                                         .settings = settings,
                                     });
    }

    void expectAnswers(const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            const ResourceAnswer answer = route(row);
            EXPECT_EQ(answer.passesThrough, row.answer.status == 0);
            if (row.answer.status == 0) continue;
            EXPECT_EQ(answer.status, row.answer.status);
            EXPECT_EQ(answer.body, row.answer.body);
            EXPECT_EQ(answer.contentType, row.answer.type) << toUtf8(answer.contentType);
            EXPECT_EQ(answer.fromAppOrigin, row.answer.pageProfile);
        }
    }

    test::TempDir dir;
    std::u16string assets;
    std::u16string docs;
    DocumentRecord document;
    ImageBudget budget;
    bool allowRemoteImages = false;
    nlohmann::json settings = nlohmann::json::object();
    int originReads = 0;
};

TEST_F(RequestRoutingTest, AppOriginServesTheBundleToAnyKindOfRequest) {
    const Answer index = served(INDEX, u"text/html; charset=utf-8", true);
    const Answer script = served("export {};", u"text/javascript; charset=utf-8", true);
    // The path ends at the first ? or #, and escapes in it are decoded: js%2Fapp.js and
    // js/%61pp.js both mean js/app.js, while index%2.html is refused because %2. is not a full
    // escape. The method has to be GET in capitals. The snapshot form means nothing at this origin
    // and gets the plain refusal. No document is loaded, so the bundle does not depend on one.
    expectAnswers({
        {"the origin alone", APP, OTHER, index},
        {"the origin with a query", APP + u"?x=1", OTHER, index},
        {"the origin with a fragment", APP + u"#top", OTHER, index},
        {"index.html", APP + u"index.html", OTHER, index},
        {"a script", APP + u"js/app.js", OTHER, script},
        {"a script fetched without Origin", APP + u"js/app.js", SCRIPT_REQUEST, script},
        {"a script as an image", APP + u"js/app.js", IMAGE, script},
        {"fragment before query", APP + u"js/app.js#a?b", OTHER, script},
        {"query before fragment", APP + u"js/app.js?v=2#x", OTHER, script},
        {"an escaped slash", APP + u"js%2Fapp.js", OTHER, script},
        {"an escaped letter", APP + u"js/%61pp.js", OTHER, script},
        {"POST", APP + u"index.html", OTHER, BLOCKED, u"POST"},
        {"get in lower case", APP + u"index.html", OTHER, BLOCKED, u"get"},
        {"the snapshot form", APP + u"__snapshot__:/1/a.png", IMAGE, UNAVAILABLE},
        {"no content type", APP + u"notes.txt", OTHER, UNAVAILABLE},
        {"missing", APP + u"missing.js", OTHER, UNAVAILABLE},
        {"a folder", APP + u"folder.js", OTHER, UNAVAILABLE},
        {"climbing out", APP + u"../outside/secret.js", OTHER, UNAVAILABLE},
        {"climbing out escaped", APP + u"%2e%2e/outside/secret.js", OTHER, UNAVAILABLE},
        {"a rooted path", APP + u"/index.html", OTHER, UNAVAILABLE},
        {"a link out of the bundle", APP + u"leak.js", OTHER, UNAVAILABLE},
        {"a broken escape", APP + u"index%2.html", OTHER, UNAVAILABLE},
    });
}

TEST_F(RequestRoutingTest, DocumentOriginServesImagesOfALocalDocument) {
    loadDocument();
    const Answer a = served("png a", u"image/png", false);
    // An image load needs no Origin, and a foreign one does not hurt it. A script request needs
    // exactly PAGE_ORIGIN: a trailing slash or capital letters are enough to block it. OTHER
    // requests are blocked even with the right header. Since docs/b.png exists, img/../b.png fails
    // because of the parent step itself, while dot steps are accepted. With its host in capitals
    // the address no longer counts as the document origin and falls under the network rule.
    expectAnswers({
        {"an image", DOC + u"img/a.png", IMAGE, a},
        {"fetched by the page", DOC + u"img/a.png", SCRIPT_REQUEST, a, u"GET", PAGE_ORIGIN},
        {"XHR of the page", DOC + u"img/a.png", SCRIPT_REQUEST, a, u"GET", PAGE_ORIGIN},
        {"fetched without Origin", DOC + u"img/a.png", SCRIPT_REQUEST, BLOCKED},
        {"fetched by another origin", DOC + u"img/a.png", SCRIPT_REQUEST, BLOCKED, u"GET", u"https://example.com"},
        {"Origin with a slash", DOC + u"img/a.png", SCRIPT_REQUEST, BLOCKED, u"GET", PAGE_ORIGIN + u"/"},
        {"Origin in capitals", DOC + u"img/a.png", SCRIPT_REQUEST, BLOCKED, u"GET", u"https://APP.kestrune.invalid"},
        {"Origin on an image load", DOC + u"img/a.png", IMAGE, a, u"GET", u"https://example.com"},
        {"a navigation", DOC + u"img/a.png", OTHER, BLOCKED},
        {"a navigation claiming the page", DOC + u"img/a.png", OTHER, BLOCKED, u"GET", PAGE_ORIGIN},
        {"a script", DOC + u"img/a.png", OTHER, BLOCKED},
        {"a style sheet", DOC + u"img/a.png", OTHER, BLOCKED},
        {"POST", DOC + u"img/a.png", IMAGE, BLOCKED, u"POST"},
        {"POST by the page", DOC + u"img/a.png", SCRIPT_REQUEST, BLOCKED, u"POST", PAGE_ORIGIN},
        {"the origin alone", DOC, IMAGE, UNAVAILABLE},
        {"an escaped space", DOC + u"img%20one.png", IMAGE, served("png one", u"image/png", false)},
        {"a parent step", DOC + u"img/../b.png", IMAGE, UNAVAILABLE},
        {"a dot step", DOC + u"./img/./a.png", IMAGE, a},
        {"capital extension", DOC + u"img/photo.JPG", IMAGE, served("jpeg", u"image/jpeg", false)},
        {"no image type", DOC + u"notes.md", IMAGE, UNAVAILABLE},
        {"cut at query and fragment", DOC + u"img/a.png?x=1#y", IMAGE, a},
        {"a file link out of the folder", DOC + u"leak.png", IMAGE, UNAVAILABLE},
        {"a folder link out of the folder", DOC + u"linked/secret.png", IMAGE, UNAVAILABLE},
        {"a drive path", DOC + u"C:/outside/secret.png", IMAGE, UNAVAILABLE},
        {"a snapshot URL", DOC + u"__snapshot__:/1/img/a.png", IMAGE, NOT_IN_SNAPSHOT},
        {"a snapshot URL without a key", DOC + u"__snapshot__:/1", IMAGE, NOT_IN_SNAPSHOT},
        {"the origin in capitals", u"https://DOC.kestrune.invalid/img/a.png", IMAGE, NETWORK_BLOCKED},
    });
}

TEST_F(RequestRoutingTest, TheOriginHeaderCountsOnlyForScriptRequestsToTheDocumentOrigin) {
    loadDocument();
    const Row unread[] = {
        {"an image", DOC + u"img/a.png", IMAGE, LET_THROUGH},
        {"a script request to the app origin", APP + u"js/app.js", SCRIPT_REQUEST, LET_THROUGH},
        {"a remote script request", u"https://example.com/", SCRIPT_REQUEST, LET_THROUGH},
    };
    // Only the number of header reads matters here; the answers are thrown away. For these kinds
    // of request, or these origins, the header decides nothing, so it must not be fetched.
    for (const Row& row : unread) route(row);
    EXPECT_EQ(originReads, 0);
    route({"a script request to the document origin", DOC + u"img/a.png", SCRIPT_REQUEST, LET_THROUGH});
    EXPECT_EQ(originReads, 1);
}

TEST_F(RequestRoutingTest, WithoutADocumentNoFileIsServed) {
    expectAnswers({
        {"an image", DOC + u"img/a.png", IMAGE, UNAVAILABLE},
        {"a snapshot URL", DOC + u"__snapshot__:/1/img/a.png", IMAGE, NOT_IN_SNAPSHOT},
    });
}

TEST_F(RequestRoutingTest, WslDocumentsAreServedOnlyThroughSnapshotUrls) {
    loadDocument().isWsl = true;
    // The file docs/img/a.png is on disk, yet a plain path to it is refused for a WSL document.
    // The test loads no snapshot, so a well-formed address and one with a parent step in its key
    // end in the same 404. The prefix is compared with case, so __SNAPSHOT__ counts as a plain
    // path. A wrong method is blocked even on a snapshot address.
    expectAnswers({
        {"a plain image path", DOC + u"img/a.png", IMAGE, NEEDS_SNAPSHOT_URL},
        {"the origin alone", DOC, IMAGE, NEEDS_SNAPSHOT_URL},
        {"a snapshot URL", DOC + u"__snapshot__:/1/img/a.png", IMAGE, NOT_IN_SNAPSHOT},
        {"a refused key", DOC + u"__snapshot__:/1/../a.png", IMAGE, NOT_IN_SNAPSHOT},
        {"the prefix in capitals", DOC + u"__SNAPSHOT__:/1/img/a.png", IMAGE, NEEDS_SNAPSHOT_URL},
        {"POST", DOC + u"__snapshot__:/1/img/a.png", IMAGE, BLOCKED, u"POST"},
    });
}

TEST_F(RequestRoutingTest, RemoteRequestsAreBlockedUnlessImagesAreAllowed) {
    // These are the answers with the switch on; allBlocked holds the same requests for the switch
    // off. Even when it is on, only an https image load without user name or password passes. The
    // last address has 20 + 8200 = 8220 characters and is refused for its length, as its scheme
    // and host are those of the first row.
    const std::vector<Row> rows = {
        {"an https image", u"https://example.com/a.png", IMAGE, LET_THROUGH},
        {"an https image in capitals", u"HTTPS://EXAMPLE.COM/a.png", IMAGE, LET_THROUGH},
        {"an http image", u"http://example.com/a.png", IMAGE, NETWORK_BLOCKED},
        {"an image with a user name", u"https://user@example.com/a.png", IMAGE, NETWORK_BLOCKED},
        {"an image with a password", u"https://:pw@example.com/a.png", IMAGE, NETWORK_BLOCKED},
        {"an https fetch", u"https://example.com/a.png", SCRIPT_REQUEST, NETWORK_BLOCKED},
        {"an https navigation", u"https://example.com/", OTHER, NETWORK_BLOCKED},
        {"a data URL", u"data:image/png;base64,AAAA", IMAGE, NETWORK_BLOCKED},
        {"an overlong https image", u"https://example.com/" + std::u16string(8200, u'a'), IMAGE, NETWORK_BLOCKED},
    };
    std::vector<Row> allBlocked = rows;
    for (Row& row : allBlocked) row.answer = NETWORK_BLOCKED;

    expectAnswers(allBlocked);
    allowRemoteImages = true;
    expectAnswers(rows);
}

TEST_F(RequestRoutingTest, RemoteImagesOfAnAllowedSiteGoThroughOnTheSameChecksAsWithTheSwitch) {
    // The 7 stands between two names to show that an entry that is no string is passed over
    // without losing the ones after it. allowRemoteImages stays false, so whatever gets through
    // does so because of this list.
    settings = {{"remoteImageSites", {"example.org", 7, "Pictures.Example"}}};
    expectAnswers({
        {"an https image of the site", u"https://example.org/a.png", IMAGE, LET_THROUGH},
        {"the site in capitals", u"HTTPS://EXAMPLE.ORG/a.png", IMAGE, LET_THROUGH},
        {"a site listed in capitals", u"https://pictures.example/a.png", IMAGE, LET_THROUGH},
        {"the site on another port", u"https://example.org:8443/a.png", IMAGE, LET_THROUGH},
        {"another site", u"https://example.com/a.png", IMAGE, NETWORK_BLOCKED},
        {"a subdomain of the site", u"https://img.example.org/a.png", IMAGE, NETWORK_BLOCKED},
        {"the site as a prefix", u"https://example.org.evil.test/a.png", IMAGE, NETWORK_BLOCKED},
        {"the site as a suffix", u"https://evilexample.org/a.png", IMAGE, NETWORK_BLOCKED},
        {"the site with a trailing dot", u"https://example.org./a.png", IMAGE, NETWORK_BLOCKED},
        {"an http image of the site", u"http://example.org/a.png", IMAGE, NETWORK_BLOCKED},
        {"a fetch of the site", u"https://example.org/a.png", SCRIPT_REQUEST, NETWORK_BLOCKED},
        {"a navigation to the site", u"https://example.org/", OTHER, NETWORK_BLOCKED},
        {"the site as a user name", u"https://example.org@evil.test/a.png", IMAGE, NETWORK_BLOCKED},
        {"a user name on the site", u"https://user@example.org/a.png", IMAGE, NETWORK_BLOCKED},
    });

    const std::vector<Row> stillBlocked = {{"the site", u"https://example.org/a.png", IMAGE, NETWORK_BLOCKED}};
    // A setting of the wrong shape allows nothing, even if it holds the right name: neither the
    // bare string example.org nor an object with example.org as a key is read as a list of sites.
    for (const nlohmann::json& sites : {nlohmann::json("example.org"), nlohmann::json::array(),
                                        nlohmann::json{{"example.org", true}}, nlohmann::json{""}}) {
        SCOPED_TRACE(sites.dump());
        settings = {{"remoteImageSites", sites}};
        expectAnswers(stillBlocked);
    }
}

TEST_F(RequestRoutingTest, ServedFilesAreCappedAt32MiB) {
    loadDocument();
    // 33'554'432 is 32 * 1024 * 1024, and the cap includes it; one byte more is refused in the
    // document folder and the bundle alike. Growing an empty file fills it with zero bytes, which
    // is why the expected bodies are strings of '\0'.
    fs::resize_file(dir.write("docs/big.png", ""), 33'554'432);
    fs::resize_file(dir.write("docs/bigger.png", ""), 33'554'433);
    fs::resize_file(dir.write("assets/big.js", ""), 33'554'432);
    fs::resize_file(dir.write("assets/bigger.js", ""), 33'554'433);
    expectAnswers({
        {"an image of 32 MiB", DOC + u"big.png", IMAGE, served(std::string(33'554'432, '\0'), u"image/png", false)},
        {"an image of a byte more", DOC + u"bigger.png", IMAGE, UNAVAILABLE},
        {"a script of 32 MiB", APP + u"big.js", OTHER,
         served(std::string(33'554'432, '\0'), u"text/javascript; charset=utf-8", true)},
        {"a script of a byte more", APP + u"bigger.js", OTHER, UNAVAILABLE},
    });
}

TEST_F(RequestRoutingTest, LinksAreFollowedOnlyWhileTheyStayInTheFolderAndWhatLeavesIsNeverOpened) {
    loadDocument();
    // The target is relative, so it is resolved from docs, where the link lies, and not from the
    // working directory.
    fs::create_symlink("img/a.png", dir.path() / "docs" / "inner.png");
    fs::create_symlink(dir.path() / "docs" / "img" / "a.png", dir.path() / "docs" / "absolute.png");
    const OpenWatch secret(dir.path() / "outside" / "secret.png");
    const Answer a = served("png a", u"image/png", false);
    expectAnswers({
        {"a relative link inside", DOC + u"inner.png", IMAGE, a},
        {"an absolute link inside", DOC + u"absolute.png", IMAGE, a},
        {"a file link out of the folder", DOC + u"leak.png", IMAGE, UNAVAILABLE},
        {"a folder link out of the folder", DOC + u"linked/secret.png", IMAGE, UNAVAILABLE},
    });
    // The refusals alone would not prove this, since a file could be opened, found to lie outside
    // and only then refused.
    EXPECT_FALSE(secret.opened());
}

TEST_F(RequestRoutingTest, ALocalDocumentsImagesShareOneBudget) {
    loadDocument();
    fs::resize_file(dir.write("docs/big.png", ""), 33'554'432);
    const Answer big = served(std::string(33'554'432, '\0'), u"image/png", false);
    const Answer b = served("png b", u"image/png", false);
    // Bytes are charged per read and not per file: big.png read twice, the second time as
    // ./big.png, comes to 64 MiB. That uses up the budget, so even the five bytes of b.png are
    // refused, while the bundle is still served.
    expectAnswers({
        {"32 MiB", DOC + u"big.png", IMAGE, big},
        {"the same file by another name", DOC + u"./big.png", IMAGE, big},
        {"64 MiB were read", DOC + u"b.png", IMAGE, BUDGET_SPENT},
        {"the page bundle has no such budget", APP + u"js/app.js", OTHER,
         served("export {};", u"text/javascript; charset=utf-8", true)},
    });

    budget = {};  // what showing the document again does
    // 255 small images and one missing file make 256 reads, and the next one is refused. The
    // images come to only 255 * 5 = 1275 bytes, so it is the number of reads that runs out here,
    // not the bytes.
    std::vector<Row> rows(255, Row{"a small image", DOC + u"b.png", IMAGE, b});
    rows.push_back({"a missing image counts too", DOC + u"missing.png", IMAGE, UNAVAILABLE});
    rows.push_back({"the 257th read", DOC + u"b.png", IMAGE, BUDGET_SPENT});
    expectAnswers(rows);

    budget = {};  // what showing the document again does
    fs::resize_file(dir.write("docs/mid.png", ""), 20'971'520);
    // 20 + 32 MiB leave 64 - 52 = 12 MiB. Another 32 MiB do not fit and get the ordinary refusal,
    // not the one for a spent budget. That attempt does not use up the rest, since b.png is still
    // served after it.
    expectAnswers({
        {"20 MiB", DOC + u"mid.png", IMAGE, served(std::string(20'971'520, '\0'), u"image/png", false)},
        {"32 MiB", DOC + u"big.png", IMAGE, big},
        {"more than the 12 MiB left, as a file over the cap", DOC + u"big.png", IMAGE, UNAVAILABLE},
        {"a smaller one still fits", DOC + u"b.png", IMAGE, b},
    });
}

}  // namespace
}  // namespace quorva
