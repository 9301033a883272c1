// MessageBoxW: a modal GTK message dialog, or standard error when there is no display.
#include "platform/message_box.h"

#include <gtk/gtk.h>

#include <cstdio>

#include "platform/posix/unicode.h"
#include "platform/window.h"

namespace quorva::platform {

namespace {

constexpr unsigned MB_TYPEMASK = 0x0F;
constexpr unsigned MB_ICONMASK = 0xF0;

GtkMessageType messageType(unsigned flags) {
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR: return GTK_MESSAGE_ERROR;
    case MB_ICONINFORMATION: return GTK_MESSAGE_INFO;
    default: return GTK_MESSAGE_OTHER;
    }
}

// The owner is not ours to parent to (the visible window is the browser's), so the dialog
// stands alone and keeps above the browser's window, where it cannot be lost.
int dialogAnswer(const std::string& text, const std::string& caption, unsigned flags) {
    const bool yesNo = (flags & MB_TYPEMASK) == MB_YESNO;
    GtkWidget* dialog =
        gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, messageType(flags),
                               yesNo ? GTK_BUTTONS_YES_NO : GTK_BUTTONS_OK, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    if (!yesNo) return IDOK;
    return response == GTK_RESPONSE_YES ? IDYES : IDNO;
}

}  // namespace

int messageBox(Window*, const std::u16string& text, const std::u16string& caption,
               unsigned flags) {
    const std::string utf8Text = posix::displayUtf8(text);
    const std::string utf8Caption = posix::displayUtf8(caption);
    if (hasDisplay()) return dialogAnswer(utf8Text, utf8Caption, flags);
    // Headless, the first button is the answer, as Enter would give on Windows.
    std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
    std::fflush(stderr);
    return (flags & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
}

}  // namespace quorva::platform
