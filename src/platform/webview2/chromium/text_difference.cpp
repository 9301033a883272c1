#include "platform/webview2/chromium/text_difference.h"

#include <algorithm>

namespace quorva::platform::chromium {

namespace {

// Unchanged units kept between the two stretches: the members after a document's text are
// shorter than this, so the split falls inside the text, after any change far up in it.
constexpr std::size_t TAIL = 1024;
// Unchanged units just before the split that must line up in both texts.
constexpr std::size_t ANCHOR = 32;
// How far the small member's change may move the split from where the lengths put it.
constexpr std::ptrdiff_t SLACK = 16;

// The one stretch of `before` (placed at `offset` in the whole) that `now` replaces.
TextEdit oneEdit(std::u16string_view before, std::u16string_view now, std::size_t offset = 0) {
    const std::size_t shorter = std::min(before.size(), now.size());
    const auto prefix = static_cast<std::size_t>(
        std::mismatch(now.begin(), now.begin() + shorter, before.begin()).first - now.begin());
    const auto suffix = static_cast<std::size_t>(
        std::mismatch(now.rbegin(), now.rbegin() + (shorter - prefix), before.rbegin()).first -
        now.rbegin());
    return {offset + prefix, offset + before.size() - suffix,
            now.substr(prefix, now.size() - prefix - suffix)};
}

}  // namespace

std::optional<std::vector<TextEdit>> smallDifference(std::u16string_view before,
                                                     std::u16string_view now, std::size_t limit) {
    const TextEdit whole = oneEdit(before, now);
    if (whole.text.size() < limit) return std::vector<TextEdit>{whole};
    // Split the new text a little before its last change; the old text is cut where the
    // same unchanged units end, near the cut shifted by the difference in length.
    const std::size_t lastChange = now.size() - (before.size() - whole.end);
    if (lastChange < TAIL + ANCHOR) return std::nullopt;
    const std::size_t cut = lastChange - TAIL;
    const std::u16string_view anchor = now.substr(cut - ANCHOR, ANCHOR);
    const auto expected = static_cast<std::ptrdiff_t>(cut) +
                          static_cast<std::ptrdiff_t>(before.size()) -
                          static_cast<std::ptrdiff_t>(now.size());
    for (std::ptrdiff_t slack = 0; slack <= 2 * SLACK; ++slack) {
        const std::ptrdiff_t at = expected + (slack % 2 ? -(slack + 1) / 2 : slack / 2);
        if (at < static_cast<std::ptrdiff_t>(ANCHOR) || at > static_cast<std::ptrdiff_t>(before.size()))
            continue;
        const auto split = static_cast<std::size_t>(at);
        if (before.substr(split - ANCHOR, ANCHOR) != anchor) continue;
        const TextEdit head = oneEdit(before.substr(0, split), now.substr(0, cut));
        const TextEdit tail = oneEdit(before.substr(split), now.substr(cut), split);
        if (head.text.size() + tail.text.size() >= limit) return std::nullopt;
        return std::vector<TextEdit>{head, tail};
    }
    return std::nullopt;
}

}  // namespace quorva::platform::chromium
