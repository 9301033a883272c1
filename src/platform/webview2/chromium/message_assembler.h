// Page messages arrive through the binding in pieces (one binding call may carry only so
// much); this puts them together again, per sending execution context.
#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quorva::platform::chromium {

class MessageAssembler {
public:
    // A message longer than `maxBytes` of UTF-8 is dropped whole.
    explicit MessageAssembler(std::size_t maxBytes) : maxBytes(maxBytes) {}

    // Adds one piece; with `last`, returns the whole message unless it was dropped.
    std::optional<std::string> add(int context, std::string_view piece, bool last);

    // The context is gone: its unfinished message with it.
    void forget(int context) { partial.erase(context); }
    void clear() { partial.clear(); }

private:
    struct Partial {
        std::string text;
        bool overflowed = false;
    };
    std::size_t maxBytes;
    std::map<int, Partial> partial;
};

}  // namespace quorva::platform::chromium
