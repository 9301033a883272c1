#include "platform/directory_watch.h"

#include <cstddef>
#include <cstring>

#include <windows.h>

#include "platform/com.h"
#include "platform/win32/wide.h"

namespace quorva::platform {

struct SignalEvent {
    HANDLE event;
};

struct DirectoryWatch {
    HANDLE folder = INVALID_HANDLE_VALUE;
    HANDLE done = nullptr;
    OVERLAPPED overlapped{};
    bool pending = false;
    // Room for a burst of saves; beyond it the system reports an overflow.
    alignas(DWORD) std::byte buffer[16384];
};

namespace {

constexpr DWORD FILTER = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;

// Asks for the next batch. The system records changes from the first request on, also
// while the host handles the previous batch.
bool arm(DirectoryWatch& watch) {
    watch.overlapped = OVERLAPPED{};
    watch.overlapped.hEvent = watch.done;
    ResetEvent(watch.done);
    watch.pending = ReadDirectoryChangesW(watch.folder, watch.buffer, sizeof watch.buffer, FALSE, FILTER,
                                          nullptr, &watch.overlapped, nullptr);
    return watch.pending;
}

void collectNames(const DirectoryWatch& watch, DWORD length, std::vector<std::u16string>& names) {
    constexpr DWORD FIXED = offsetof(FILE_NOTIFY_INFORMATION, FileName);
    for (DWORD offset = 0; offset + FIXED <= length;) {
        FILE_NOTIFY_INFORMATION record;
        std::memcpy(&record, watch.buffer + offset, FIXED);
        const DWORD nameLength = record.FileNameLength / sizeof(wchar_t);
        if (offset + FIXED + record.FileNameLength > length) break;
        std::u16string name(nameLength, u'\0');
        std::memcpy(name.data(), watch.buffer + offset + FIXED, nameLength * sizeof(wchar_t));
        names.push_back(std::move(name));
        if (record.NextEntryOffset == 0) break;
        offset += record.NextEntryOffset;
    }
}

}  // namespace

SignalEvent* createSignalEvent() {
    const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return event ? new SignalEvent{event} : nullptr;
}

void setSignalEvent(SignalEvent* event) {
    if (event) SetEvent(event->event);
}

void closeSignalEvent(SignalEvent* event) {
    if (!event) return;
    CloseHandle(event->event);
    delete event;
}

DirectoryWatch* openDirectoryWatch(const std::u16string& folder) {
    if (!win32::passesWhole(folder)) return nullptr;
    auto* watch = new DirectoryWatch;
    watch->folder = CreateFileW(wide(folder), FILE_LIST_DIRECTORY,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
    watch->done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (watch->folder == INVALID_HANDLE_VALUE || !watch->done || !arm(*watch)) {
        closeDirectoryWatch(watch);
        return nullptr;
    }
    return watch;
}

void closeDirectoryWatch(DirectoryWatch* watch) {
    if (!watch) return;
    if (watch->pending) {
        // The system writes into the buffer until the cancelled request has completed.
        DWORD ignored = 0;
        CancelIoEx(watch->folder, &watch->overlapped);
        GetOverlappedResult(watch->folder, &watch->overlapped, &ignored, TRUE);
    }
    if (watch->done) CloseHandle(watch->done);
    if (watch->folder != INVALID_HANDLE_VALUE) CloseHandle(watch->folder);
    delete watch;
}

WatchWait waitForDirectoryChanges(DirectoryWatch* watch, SignalEvent* stop,
                                  std::vector<std::u16string>& names) {
    names.clear();
    if (!watch || !stop) return WatchWait::Failed;
    if (!watch->pending && !arm(*watch)) return WatchWait::Failed;
    const HANDLE handles[] = {stop->event, watch->done};
    const DWORD woken = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
    if (woken == WAIT_OBJECT_0) return WatchWait::Stopped;
    if (woken != WAIT_OBJECT_0 + 1) return WatchWait::Failed;
    DWORD length = 0;
    const bool completed = GetOverlappedResult(watch->folder, &watch->overlapped, &length, FALSE);
    watch->pending = false;
    const DWORD error = completed ? ERROR_SUCCESS : GetLastError();
    if (completed && length > 0) collectNames(*watch, length, names);
    // Asked again at once, so that nothing from here to the next wait is lost. A folder
    // that went away refuses the request: the watch has ended.
    if (!arm(*watch)) return WatchWait::Failed;
    // No bytes for a completed request: more changed than the buffer could hold.
    if ((completed && length == 0) || error == ERROR_NOTIFY_ENUM_DIR) return WatchWait::Overflow;
    return WatchWait::Changes;
}

}  // namespace quorva::platform
