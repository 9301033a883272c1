// The JSON grammar check of messages for the page: everything a strict parser accepts must
// pass it.
#include <nlohmann/json.hpp>

#include "fuzz_input.h"
#include "platform/encoding/text_encoding.h"
#include "platform/webview2/chromium/json_check.h"

using namespace quorva;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = fuzz::wideOf(fuzz::bytesOf(data, size));
    const bool passes = platform::chromium::isJsonText(text);
    const std::string utf8 = toUtf8(text);
    // Only text whose units survive the trip to UTF-8 can be compared, and only without NUL:
    // the parser takes a NUL byte for the end of its input and accepts what came before.
    if (text.find(u'\0') == text.npos && toWide(utf8, CP_UTF8, MB_ERR_INVALID_CHARS) == text &&
        nlohmann::json::accept(utf8))
        fuzz::require(passes);
    return 0;
}
