// Work queued to run later on the UI thread, outside the caller's stack: modal dialogs,
// message boxes and launches never run inside a web view callback.
#pragma once
#include <functional>

namespace quorva {

using UiTask = std::function<void()>;

// Copies the task into a message for the main window. Nothing is queued while closing.
void postUiTask(const UiTask& task);

// Runs the task a WM_APP_RUN_TASK message carries (unless closing) and frees it.
void runUiTask(UiTask* task);

// Frees every task still queued for the main window without running it.
void discardQueuedUiTasks();

}  // namespace quorva
