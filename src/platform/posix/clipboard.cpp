// The CLIPBOARD selection through GTK.
#include "platform/clipboard.h"

#include <gtk/gtk.h>

#include "platform/posix/scripted_answers.h"
#include "platform/posix/unicode.h"
#include "platform/window.h"

namespace quorva::platform {

namespace {

void provideText(GtkClipboard*, GtkSelectionData* selection, guint, gpointer text) {
    const auto* utf8 = static_cast<const std::string*>(text);
    gtk_selection_data_set_text(selection, utf8->data(), static_cast<gint>(utf8->size()));
}

void releaseText(GtkClipboard*, gpointer text) { delete static_cast<std::string*>(text); }

// gtk_clipboard_set_text would hide a refused ownership; this reports it.
bool ownClipboard(std::string text) {
    // GTK keeps the two callbacks and asks for the text later, when some program pastes, so the
    // string has to live on the heap beyond this call. Once ownership is granted, releaseText is
    // what frees it.
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    if (!clipboard) return false;
    GtkTargetList* list = gtk_target_list_new(nullptr, 0);
    gtk_target_list_add_text_targets(list, 0);
    gint count = 0;
    GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &count);
    gtk_target_list_unref(list);
    auto* held = new std::string(std::move(text));
    const bool owned = gtk_clipboard_set_with_data(clipboard, targets, static_cast<guint>(count),
                                                   provideText, releaseText, held);
    gtk_target_table_free(targets, count);
    // GTK ignores both callbacks when the request is refused, so releaseText will not run and the
    // string must be freed here.
    if (!owned) {
        delete held;
        return false;
    }
    // A null target list marks every offered format as storable. It has to come before the store
    // call, which asks a clipboard manager to keep the text after this process exits.
    gtk_clipboard_set_can_store(clipboard, nullptr, 0);
    gtk_clipboard_store(clipboard);
    return true;
}

}  // namespace

bool setClipboardText(Window*, const std::u16string& text) {
    std::string utf8 = posix::displayUtf8(text);
    if (!hasDisplay()) return posix::setScriptedClipboardText(utf8);
    // provideText hands GTK the length as a gint, so a longer text is refused before that cast
    // could change its value.
    if (utf8.size() > static_cast<std::size_t>(G_MAXINT)) return false;
    return ownClipboard(std::move(utf8));
}

}  // namespace quorva::platform
