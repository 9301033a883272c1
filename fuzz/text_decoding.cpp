// Document bytes to text: UTF-16 with a mark, UTF-8, Shift-JIS.
#include "document/text_decoding.h"
#include "fuzz_input.h"
#include "platform/encoding/text_encoding.h"

using namespace quorva;

// Input that is refused ends the run at once; the checks apply only to text the decoder accepted.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text;
    std::string encoding;
    if (!decodeText(std::string(fuzz::bytesOf(data, size)), text, encoding)) return 0;
    fuzz::require(encoding == "UTF-8" || encoding == "UTF-16 LE" || encoding == "UTF-16 BE" ||
                  encoding == "Shift-JIS");
    fuzz::require(text.find('\0') == text.npos);
    // Empty text also converts to an empty string, so only for other text does an empty result
    // mean invalid UTF-8.
    fuzz::require(text.empty() || !toWide(text, CP_UTF8, MB_ERR_INVALID_CHARS).empty());
    return 0;
}
