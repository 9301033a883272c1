// Relative links, image paths and snapshot keys as the page writes them.
#include <algorithm>

#include "document/relative_links.h"
#include "fuzz_input.h"

using namespace quorva;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = fuzz::wideOf(fuzz::bytesOf(data, size));
    // Both results are dropped; these calls look for crashes alone.
    percentDecode(text);
    relativeLinkPath(text);
    const std::u16string key = normalizeRelativePath(text);
    // An empty key has nothing to check.
    if (!key.empty()) {
        fuzz::require(key.front() != u'\\' && key.back() != u'\\');
        fuzz::require(key.find(u':') == key.npos && key.find(u'\0') == key.npos);
        fuzz::require(key.find(u"\\\\") == key.npos);
        // Walks the components. For img\b.png, 9 units long, it takes 0 to 3, then 4 to 9, and
        // stops at 10. `min` turns a missing separator into the end of the key.
        for (std::size_t start = 0; start <= key.size();) {
            const std::size_t end = std::min(key.find(u'\\', start), key.size());
            const std::u16string_view component = std::u16string_view(key).substr(start, end - start);
            fuzz::require(component != u"." && component != u"..");
            start = end + 1;
        }
    }
    return 0;
}
