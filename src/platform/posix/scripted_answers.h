// What a test harness scripts for the dialogs and the clipboard when there is no display.
// Only a harness sets these variables; the product never does.
//
// KESTRUNE_TEST_DIALOG_ANSWERS=<file>: each pick of an open or save dialog takes the first
// line off the file: an absolute POSIX path, or "cancel". No file, no line or an empty line
// cancels. A pick the dialog refuses is reported on standard error and the next line picks
// again; an overwrite is reported ("confirm overwrite: <path>") and answered yes. Every
// dialog shown appends one JSON line to <file>.log:
//   {"dialog":"open","title":...,"filters":[[name,patterns],...]}
//   {"dialog":"save","title":...,"fileName":...,"folder":<POSIX, "" when not set>,
//    "fileTypes":[[name,patterns],...],"defaultExtension":...}
// Without the variable every dialog is cancelled.
//
// KESTRUNE_TEST_CLIPBOARD=<file>: the clipboard's text replaces the file's content, in
// UTF-8. Without the variable there is no clipboard.
#pragma once
#include <memory>
#include <string_view>

#include "platform/posix/file_chooser.h"

namespace quorva::platform::posix {

std::unique_ptr<FileChooser> scriptedFileChooser(const ChooserRequest& request);

// False without the variable or when the file cannot be written.
bool setScriptedClipboardText(std::string_view text);

}  // namespace quorva::platform::posix
