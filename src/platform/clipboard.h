// OpenClipboard, EmptyClipboard, SetClipboardData(CF_UNICODETEXT), CloseClipboard.
#pragma once
#include <string>

namespace quorva::platform {

class Window;

// Puts the text on the clipboard, handed to the desktop's clipboard manager (when there is
// one) so that it outlives the process. A paste reads CF_UNICODETEXT up to its first NUL,
// so the text ends there; an unpaired surrogate becomes U+FFFD rather than losing the whole
// copy. False when the clipboard cannot be taken. Without a display there is no clipboard
// unless a test harness scripted one (posix/scripted_answers.h).
bool setClipboardText(Window* owner, const std::u16string& text);

}  // namespace quorva::platform
