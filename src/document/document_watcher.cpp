/*
 * Runs one background thread per watched document and shares a Job with it through a shared_ptr.
 * The thread waits for folder changes or the stop event and posts a message to the window when the
 * document is affected. The owner's calls signal that event and wait a short time for `finished`,
 * so a stuck thread cannot hold them up for long.
 */
#include "document/document_watcher.h"

#include <chrono>
#include <vector>

#include "document/paths.h"
#include "platform/directory_watch.h"
#include "platform/encoding/ascii_case.h"
#include "platform/window.h"

namespace quorva {

namespace {

// How long stop waits for a thread that is stuck opening the folder before leaving it to
// finish on its own.
constexpr auto STOP_GRACE = std::chrono::milliseconds(250);

void watchThread(std::shared_ptr<DocumentWatcher::Job> job) {
    if (classifyPath(job->directory).kind == PathKind::LocalDrive) {
        if (platform::DirectoryWatch* watch = platform::openDirectoryWatch(toExtendedPath(job->directory))) {
            std::vector<std::u16string> names;
            for (;;) {
                platform::WatchWait result = platform::waitForDirectoryChanges(watch, job->stopEvent, names);
                if (result == platform::WatchWait::Stopped || result == platform::WatchWait::Failed) break;
                // On overflow the names are lost, so the document is assumed to have changed.
                bool changed = result == platform::WatchWait::Overflow;
                for (const std::u16string& name : names)
                    changed = changed || equalsIgnoringAsciiCase(name, job->watchedName);
                if (changed)
                    platform::postMessage(job->window, job->message,
                                          static_cast<platform::WParam>(job->generation), 0);
            }
            platform::closeDirectoryWatch(watch);
        }
    }
    // Reached on every normal way out, also when no watch was opened, so stop() need not wait out
    // its grace period.
    job->finished.set_value();
}

}  // namespace

// Runs when the last reference goes, so a detached thread can still use the event.
DocumentWatcher::Job::~Job() { platform::closeSignalEvent(stopEvent); }

void DocumentWatcher::start(platform::Window* window, const std::u16string& documentPath,
                            std::uint64_t generation) {
    stop();
    PathInfo info = classifyPath(documentPath);
    if (info.kind != PathKind::LocalDrive || info.relative.empty()) return;
    auto next = std::make_shared<Job>();
    next->directory = parentDirectory(info.full);
    next->watchedName = fileName(info.full);
    next->generation = generation;
    next->window = window;
    next->message = message;
    next->stopEvent = platform::createSignalEvent();
    // Without this event the thread could not be told to end.
    if (!next->stopEvent) return;
    std::future<void> done = next->finished.get_future();
    try {
        // The thread gets its own copy of the pointer. If it cannot be started, the members stay
        // as stop() left them and running() is false.
        thread = std::thread(watchThread, next);
    } catch (const std::system_error&) {
        return;
    }
    job = std::move(next);
    finished = std::move(done);
}

void DocumentWatcher::stop() {
    if (job) platform::setSignalEvent(job->stopEvent);
    if (thread.joinable()) {
        // `finished` is valid whenever the thread is joinable, since start() sets both. Once it is
        // ready the join is brief; a detached thread lives on with its own Job reference.
        if (finished.wait_for(STOP_GRACE) == std::future_status::ready)
            thread.join();
        else
            thread.detach();
    }
    job.reset();
    finished = {};
}

}  // namespace quorva
