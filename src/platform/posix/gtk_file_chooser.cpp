// GTK's file chooser dialog, and the questions asked over it.
#include "platform/posix/file_chooser.h"

#include <gtk/gtk.h>

namespace quorva::platform::posix {

namespace {

// GTK's own wording, in the user's language, so our buttons and questions read like the
// rest of the chooser.
const char* gtkText(const char* text) { return g_dgettext("gtk30", text); }

std::string caseless(std::string_view pattern) {
    std::string glob;
    for (const char c : pattern) {
        const bool lower = c >= 'a' && c <= 'z';
        if (lower || (c >= 'A' && c <= 'Z')) {
            const char other = lower ? c - 'a' + 'A' : c - 'A' + 'a';
            glob += '[';
            glob += c;
            glob += other;
            glob += ']';
        } else {
            glob += c;
        }
    }
    return glob;
}

std::string owned(gchar* text) {
    std::string copy = text ? text : "";
    g_free(text);
    return copy;
}

// Runs a message over the chooser and gives the response.
int ask(GtkWidget* message, const std::string& secondary) {
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(message), "%s", secondary.c_str());
    const int response = gtk_dialog_run(GTK_DIALOG(message));
    gtk_widget_destroy(message);
    return response;
}

// The owner is not ours to parent to (the visible window is the browser's), so the
// chooser stands alone and keeps above it, where it cannot be lost.
class GtkChooser final : public FileChooser {
public:
    explicit GtkChooser(const ChooserRequest& request)
        : dialog_(gtk_file_chooser_dialog_new(
              request.title.c_str(), nullptr,
              request.save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN,
              gtkText("_Cancel"), GTK_RESPONSE_CANCEL, gtkText(request.save ? "_Save" : "_Open"),
              GTK_RESPONSE_ACCEPT, nullptr)) {
        gtk_dialog_set_default_response(GTK_DIALOG(dialog_), GTK_RESPONSE_ACCEPT);
        gtk_window_set_modal(GTK_WINDOW(dialog_), TRUE);
        gtk_window_set_keep_above(GTK_WINDOW(dialog_), TRUE);
        gtk_window_set_position(GTK_WINDOW(dialog_), GTK_WIN_POS_CENTER);
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog_);
        // The first filter added becomes the selected one.
        for (const auto& [name, patterns] : request.filters) {
            GtkFileFilter* filter = gtk_file_filter_new();
            gtk_file_filter_set_name(filter, name.c_str());
            for (const std::string& glob : globPatterns(patterns))
                gtk_file_filter_add_pattern(filter, glob.c_str());
            gtk_file_chooser_add_filter(chooser, filter);
        }
        if (request.save) {
            if (!request.folder.empty())
                gtk_file_chooser_set_current_folder(chooser, request.folder.c_str());
            gtk_file_chooser_set_current_name(chooser, request.fileName.c_str());
        }
    }
    ~GtkChooser() override { gtk_widget_destroy(dialog_); }
    GtkChooser(const GtkChooser&) = delete;
    GtkChooser& operator=(const GtkChooser&) = delete;

    std::optional<std::string> choose() override {
        if (gtk_dialog_run(GTK_DIALOG(dialog_)) != GTK_RESPONSE_ACCEPT) return std::nullopt;
        gchar* file = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog_));
        if (!file) return std::nullopt;  // not a local file: nothing we could open
        return owned(file);
    }

    void refuse(const std::string& path, int error) override {
        GtkWidget* message = gtk_message_dialog_new(
            GTK_WINDOW(dialog_), GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s",
            gtkText("Could not select file"));
        ask(message, owned(g_filename_display_name(path.c_str())) + "\n" + g_strerror(error));
    }

    // The chooser's own confirmation is off: it would judge the name before the default
    // extension is added. This one asks in its words, but defaults to keeping the file.
    bool confirmOverwrite(const std::string& path) override {
        const std::string name = owned(g_filename_display_basename(path.c_str()));
        gchar* folderPath = g_path_get_dirname(path.c_str());
        const std::string folder = owned(g_filename_display_basename(folderPath));
        g_free(folderPath);
        const std::string question = owned(g_strdup_printf(
            gtkText("A file named “%s” already exists.  Do you want to replace it?"), name.c_str()));
        GtkWidget* message =
            gtk_message_dialog_new(GTK_WINDOW(dialog_), GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION,
                                   GTK_BUTTONS_NONE, "%s", question.c_str());
        gtk_dialog_add_buttons(GTK_DIALOG(message), gtkText("_Cancel"), GTK_RESPONSE_CANCEL,
                               gtkText("_Replace"), GTK_RESPONSE_ACCEPT, nullptr);
        gtk_dialog_set_default_response(GTK_DIALOG(message), GTK_RESPONSE_CANCEL);
        const std::string detail = owned(g_strdup_printf(
            gtkText("The file already exists in “%s”.  Replacing it will overwrite its contents."),
            folder.c_str()));
        return ask(message, detail) == GTK_RESPONSE_ACCEPT;
    }

private:
    GtkWidget* dialog_;
};

}  // namespace

std::vector<std::string> globPatterns(std::string_view windowsPatterns) {
    std::vector<std::string> globs;
    while (!windowsPatterns.empty()) {
        const std::size_t end = windowsPatterns.find(';');
        const std::string_view pattern = windowsPatterns.substr(0, end);
        if (pattern == "*.*") {
            globs.emplace_back("*");
        } else if (!pattern.empty()) {
            globs.push_back(caseless(pattern));
        }
        windowsPatterns.remove_prefix(end == std::string_view::npos ? windowsPatterns.size() : end + 1);
    }
    return globs;
}

std::unique_ptr<FileChooser> gtkFileChooser(const ChooserRequest& request) {
    return std::make_unique<GtkChooser>(request);
}

}  // namespace quorva::platform::posix
