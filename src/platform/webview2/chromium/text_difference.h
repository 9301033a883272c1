// How a big host message differs from the big one before it, as the few replaced stretches
// the page needs to rebuild it exactly from the text it kept.
#pragma once
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace quorva::platform::chromium {

struct TextEdit {
    std::size_t start = 0;  // the stretch of the text before that goes: [start, end)
    std::size_t end = 0;
    std::u16string_view text;  // what comes in its place, a view into the new text
};

// The edits, in order and apart, that turn `before` into `now`: one stretch, or two when
// the text changed in one place and a small member after it changed too (a saved document
// that is now "modified"). Nothing when the new text in them would reach `limit` units.
std::optional<std::vector<TextEdit>> smallDifference(std::u16string_view before,
                                                     std::u16string_view now, std::size_t limit);

}  // namespace quorva::platform::chromium
