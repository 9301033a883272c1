// Watching one folder for changes to its entries: ReadDirectoryChangesW with a stop event on
// Windows, inotify on Linux.
#pragma once
#include <string>
#include <vector>

namespace quorva::platform {

// A manual-reset event: set once from any thread, seen by waits on every thread.
struct SignalEvent;
SignalEvent* createSignalEvent();
void setSignalEvent(SignalEvent* event);
void closeSignalEvent(SignalEvent* event);

// The folder itself, not its subfolders: names created, deleted or renamed, sizes and writes.
struct DirectoryWatch;
// Null when the folder cannot be watched.
DirectoryWatch* openDirectoryWatch(const std::u16string& folder);
void closeDirectoryWatch(DirectoryWatch* watch);

enum class WatchWait {
    Changes,   // `names` holds the entries that changed, in order, duplicates included
    Overflow,  // changes were lost: anything may have changed
    Stopped,   // the stop event is set
    Failed,    // the watch ended (the folder went away) or the wait failed
};

// Sleeps until the next batch of changes or the stop event.
WatchWait waitForDirectoryChanges(DirectoryWatch* watch, SignalEvent* stop,
                                  std::vector<std::u16string>& names);

}  // namespace quorva::platform
