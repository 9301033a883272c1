/*
 * Joins the pieces of a message per context and enforces the size limit on the sum. An empty
 * result means either that more pieces are to come or that the message was dropped.
 */
#include "platform/webview2/chromium/message_assembler.h"

namespace quorva::platform::chromium {

std::optional<std::string> MessageAssembler::add(int context, std::string_view piece, bool last) {
    auto found = partial.find(context);
    if (found == partial.end()) {
        if (last) {
            if (piece.size() > maxBytes) return std::nullopt;
            return std::string(piece);
        }
        found = partial.emplace(context, Partial{}).first;
    }
    Partial& message = found->second;
    // The mark stays until the last piece, so the rest is swallowed too. With a limit of 10,
    // pieces of 6 and 5 bytes overflow at 11, and a last piece of 2 returns nothing but clears the
    // entry for the next message.
    if (!message.overflowed && message.text.size() + piece.size() > maxBytes) {
        message.overflowed = true;
        message.text = std::string();  // give the memory back now, not at the last piece
    }
    if (!message.overflowed) message.text.append(piece);
    if (!last) return std::nullopt;
    std::optional<std::string> whole;
    if (!message.overflowed) whole = std::move(message.text);
    partial.erase(found);
    return whole;
}

}  // namespace quorva::platform::chromium
