// MessageBoxW, owned by the window it belongs to.
#include "platform/message_box.h"

#include "platform/com.h"
#include "platform/window.h"

namespace quorva::platform {

int messageBox(Window* owner, const std::u16string& text, const std::u16string& caption,
               unsigned flags) {
    return MessageBoxW(nativeWindow(owner), wide(text), wide(caption), flags);
}

}  // namespace quorva::platform
