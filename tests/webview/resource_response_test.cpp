/*
 * Checks how setResourceResponse turns a status, type and body into a response and attaches it to
 * the request. The expected header blocks are written out in full, so any change to their order,
 * spelling or line ends fails here. There are two profiles, one for the app page's own files and
 * one for everything else, chosen by the last argument.
 */
#include "webview/resource_response.h"

#include <gtest/gtest.h>

#include "support/fake_webview.h"

namespace quorva {
namespace {

// The policy for the app's own files: scripts only from its own origin, and connections only to
// itself and the document origin.
const std::u16string PAGE_HEADERS =
    u"Content-Type: text/javascript; charset=utf-8\r\n"
    u"X-Content-Type-Options: nosniff\r\n"
    u"Referrer-Policy: no-referrer\r\n"
    u"Cache-Control: no-cache\r\n"
    u"Content-Security-Policy: default-src 'none'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
    u"img-src 'self' https: data: blob:; font-src 'self' data:; connect-src 'self' https://doc.kestrune.invalid; "
    u"worker-src 'self' blob:; object-src 'none'; frame-src 'none'; base-uri 'none'; form-action 'none'\r\n";

// Document content gets no rights of its own: its policy loads nothing and sandboxes it. The last
// header lets the app page, which is another origin, read the bytes through fetch.
const std::u16string IMAGE_HEADERS =
    u"Content-Type: image/png\r\n"
    u"X-Content-Type-Options: nosniff\r\n"
    u"Referrer-Policy: no-referrer\r\n"
    u"Cache-Control: no-store\r\n"
    u"Content-Security-Policy: default-src 'none'; sandbox\r\n"
    u"Access-Control-Allow-Origin: https://app.kestrune.invalid\r\n";

// The same as for images except for the type, so the page can also read why a request was refused.
const std::u16string REFUSAL_HEADERS =
    u"Content-Type: text/plain\r\n"
    u"X-Content-Type-Options: nosniff\r\n"
    u"Referrer-Policy: no-referrer\r\n"
    u"Cache-Control: no-store\r\n"
    u"Content-Security-Policy: default-src 'none'; sandbox\r\n"
    u"Access-Control-Allow-Origin: https://app.kestrune.invalid\r\n";

class ResourceResponseTest : public ::testing::Test {
protected:
    test::FakeEnvironment environment;
    test::FakeResourceRequestedArgs args;
};

TEST_F(ResourceResponseTest, HeaderBlocksByteForByte) {
    struct Case {
        int status;
        const char16_t* type;
        std::string body;
        bool fromAppOrigin;
        // A reference to one of the constants above, which outlive the table.
        const std::u16string& headers;
        const char16_t* reason;
    };
    // The PNG body contains a zero byte, so its length of 6 is given explicitly; without it the
    // string would stop after four bytes.
    const Case cases[] = {
        {200, u"text/javascript; charset=utf-8", "let a = 1;", true, PAGE_HEADERS, u"OK"},
        {200, u"image/png", std::string("\x89PNG\0\x01", 6), false, IMAGE_HEADERS, u"OK"},
        {200, u"image/png", "", false, IMAGE_HEADERS, u"OK"},  // an empty image file
        {404, u"text/plain", "Resource unavailable", false, REFUSAL_HEADERS, u"Blocked"},
        {403, u"text/plain", "Network request blocked", false, REFUSAL_HEADERS, u"Blocked"},
    };
    for (const Case& c : cases) {
        // Fresh arguments for each case, so a response left by the previous one cannot satisfy the
        // checks.
        test::FakeResourceRequestedArgs request;
        setResourceResponse(&environment, &request, c.status, c.type, c.body, c.fromAppOrigin);
        ASSERT_NE(request.response, nullptr) << c.status;
        EXPECT_EQ(request.response->status, c.status);
        EXPECT_EQ(request.response->reason, c.reason);
        EXPECT_EQ(request.response->headers, c.headers) << c.status;
        EXPECT_EQ(request.response->body, c.body);
        // The creator's own reference must be gone by now; a count of 2 would be a leak.
        EXPECT_EQ(request.response->references, 1u) << "only the request holds the response";
    }
}

TEST_F(ResourceResponseTest, NoResponseWithoutAnEnvironmentThatMakesOne) {
    // First the environment fails to create a response, then there is none at all. Both must leave
    // the request without a response instead of crashing.
    environment.makesResponses = false;
    setResourceResponse(&environment, &args, 200, u"image/png", "png", false);
    EXPECT_EQ(args.response, nullptr);

    setResourceResponse(nullptr, &args, 200, u"image/png", "png", false);
    EXPECT_EQ(args.response, nullptr);
}

}  // namespace
}  // namespace quorva
