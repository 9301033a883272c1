// The test that lets an address leave for the user's browser.
#include "fuzz_input.h"
#include "platform/encoding/ascii_case.h"
#include "resources/external_url.h"

using namespace quorva;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string url = fuzz::wideOf(fuzz::bytesOf(data, size));
    // A refusal ends the run, so only wrongly accepted addresses are caught, not wrongly refused
    // ones.
    if (!isAllowedExternalUrl(url)) return 0;
    fuzz::require(url.size() >= 1 && url.size() <= 8'192);
    fuzz::require(startsWithIgnoringAsciiCase(url, u"http://") || startsWithIgnoringAsciiCase(url, u"https://"));
    // Rules out control characters, space, DEL and the double quote; units above 0x7F may pass.
    for (const char16_t unit : url) fuzz::require(unit > u' ' && unit != 0x7F && unit != u'"');
    return 0;
}
