// What a "drop" message carries beside its JSON, as the web view's edge reads it.
#pragma once
#include <optional>
#include <string>

namespace quorva {

struct DroppedFile {
    bool readable = false;                // the runtime hands out the message's objects
    std::optional<std::u16string> path = {};  // the first object, when it is a file with a path
};

}  // namespace quorva
