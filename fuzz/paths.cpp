// Path classification and the canonical forms built on it.
#include "document/paths.h"
#include "fuzz_input.h"

using namespace quorva;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string path = fuzz::wideOf(fuzz::bytesOf(data, size));
    const PathInfo info = classifyPath(path);
    // These four results are dropped: the calls look for crashes, on invalid paths too.
    toExtendedPath(path);
    parentDirectory(path);
    fileName(path);
    fullPath(path);
    if (info.kind != PathKind::Invalid) {
        // Classifying a full form again must give the same form.
        fuzz::require(classifyPath(info.full).full == info.full);
        fuzz::require(samePath(info.full, path));
        // Inside is strict: a path does not contain itself. An empty parent ends the climb.
        fuzz::require(!isInside(info.full, info.full));
        const std::u16string parent = parentDirectory(info.full);
        fuzz::require(parent.empty() || isInside(info.full, parent));
    }
    return 0;
}
