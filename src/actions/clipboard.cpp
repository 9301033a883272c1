/*
 * Refuses oversized text, then converts the rest strictly from UTF-8 and sets it as the clipboard
 * text for the app's window.
 */
#include "actions/clipboard.h"

#include "actions/app_state.h"
#include "platform/clipboard.h"
#include "platform/encoding/text_encoding.h"

namespace quorva {

namespace {

constexpr std::size_t MAX_CLIPBOARD_BYTES = 16'777'216;

}  // namespace

void copyToClipboard(const std::string& text) {
    if (text.size() > MAX_CLIPBOARD_BYTES) return;
    platform::setClipboardText(app.window, toWide(text, CP_UTF8, MB_ERR_INVALID_CHARS));
}

}  // namespace quorva
