/*
 * Builds a WebView2 response from a status, a header block and a body wrapped in a memory stream,
 * then attaches it to the event. The origin flag chooses between two header sets: one lets the app
 * page run its own scripts, the other locks the content down. If the stream or the response cannot
 * be made, the event stays unchanged.
 */
#include "webview/resource_response.h"

#include "platform/webview2/WebView2.h"
#include "resources/origins.h"
#include "webview/com_ref.h"

namespace quorva {

namespace {

// Ends inside connect-src, with a trailing space, because headerBlock inserts the document origin
// there before the closing part. The page may thus fetch from itself and from that origin only.
constexpr std::u16string_view PAGE_POLICY =
    u"default-src 'none'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
    u"img-src 'self' https: data: blob:; font-src 'self' data:; connect-src 'self' ";
constexpr std::u16string_view PAGE_POLICY_END =
    u"; worker-src 'self' blob:; object-src 'none'; frame-src 'none'; base-uri 'none'; "
    u"form-action 'none'";

// Every header ends with its own CRLF, so a line can be added anywhere without touching its
// neighbours.
std::u16string headerBlock(const std::u16string& contentType, bool fromAppOrigin) {
    std::u16string headers = u"Content-Type: " + contentType + u"\r\n";
    headers += u"X-Content-Type-Options: nosniff\r\n";
    headers += u"Referrer-Policy: no-referrer\r\n";
    if (fromAppOrigin) {
        headers += u"Cache-Control: no-cache\r\n";
        ((((headers += u"Content-Security-Policy: ") += PAGE_POLICY) += originName(DOCUMENT_ORIGIN))
             += PAGE_POLICY_END) += u"\r\n";
    } else {
        headers += u"Cache-Control: no-store\r\n";
        headers += u"Content-Security-Policy: default-src 'none'; sandbox\r\n";
        ((headers += u"Access-Control-Allow-Origin: ") += originName(APP_ORIGIN)) += u"\r\n";
    }
    return headers;
}

}  // namespace

void setResourceResponse(ICoreWebView2Environment* environment, ICoreWebView2WebResourceRequestedEventArgs* args,
                         int status, const std::u16string& contentType, std::string body,
                         bool fromAppOrigin) {
    if (!args || !environment) return;
    const std::u16string headers = headerBlock(contentType, fromAppOrigin);
    // Only 200 reads as OK; a 403 or 404, for example, is sent as Blocked.
    const char16_t* reason = status == 200 ? u"OK" : u"Blocked";
    ComRef<IStream> stream;
    *stream.put() = platform::memoryStreamOf(std::move(body));
    if (!stream) return;
    ComRef<ICoreWebView2WebResourceResponse> response;
    environment->CreateWebResourceResponse(stream.get(), status, platform::wide(reason),
                                           platform::wide(headers), response.put());
    // The pointer alone tells whether a response was created.
    if (response) args->put_Response(response.get());
}

}  // namespace quorva
