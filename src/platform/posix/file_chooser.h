// What the open and save dialogs ask of a file chooser: GTK's with a display, a test
// harness's script without one. The dialogs keep the rules (default extension, what must
// exist, when to ask about overwriting); a chooser only picks and asks.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorva::platform::posix {

// In UTF-8.
struct ChooserRequest {
    bool save = false;
    std::string title;
    std::vector<std::pair<std::string, std::string>> filters;  // name, Windows patterns
    std::string fileName;          // save: the name offered
    std::string folder;            // save: absolute POSIX start folder, or the chooser's own
    std::string defaultExtension;  // save
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The next pick as a POSIX path; nothing once the user gives up.
    virtual std::optional<std::string> choose() = 0;
    // The pick cannot be taken (error: the errno that says why): the user is told, and
    // picks again.
    virtual void refuse(const std::string& path, int error) = 0;
    // The pick exists: replace it?
    virtual bool confirmOverwrite(const std::string& path) = 0;
};

std::unique_ptr<FileChooser> gtkFileChooser(const ChooserRequest& request);

// Windows patterns ("*.md;*.*") as GTK globs: ASCII letters match either case and "*.*"
// matches every name, as they do on Windows; empty entries are dropped.
std::vector<std::string> globPatterns(std::string_view windowsPatterns);

}  // namespace quorva::platform::posix
