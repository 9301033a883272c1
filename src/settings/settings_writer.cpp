/*
 * Hands save jobs from the calling thread to one worker thread through a single pending slot
 * guarded by the mutex. A caller fills the slot and signals, and the worker empties it and does
 * the disk work with the mutex released, so callers do not wait for the disk. A second signal
 * tells waiters that the worker is idle again.
 */
#include "settings/settings_writer.h"

#include "document/file_access.h"
#include "platform/files.h"

namespace quorva {

SettingsWriter::~SettingsWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void SettingsWriter::replace(std::u16string path, std::u16string temporary, std::string text) {
    {
        std::lock_guard lock(mutex_);
        // A job still waiting is overwritten: hand over A, B and C while A is being written, and
        // only A and C reach the disk.
        pending_ = Job{std::move(path), std::move(temporary), std::move(text)};
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void SettingsWriter::finish() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !pending_ && !writing_; });
}

void SettingsWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || stopping_; });
        // The pending job is tested before the stop flag, so a job handed over before destruction
        // is still written.
        if (!pending_) return;
        Job job = std::move(*pending_);
        pending_.reset();
        // Set under the same lock that empties the slot, so finish() cannot see both conditions
        // clear while this job is unwritten.
        writing_ = true;
        lock.unlock();
        if (writeWholeFile(job.temporary, job.text) && !platform::moveFileReplace(job.temporary, job.path))
            platform::deleteFile(job.temporary);
        lock.lock();
        writing_ = false;
        idle_.notify_all();
    }
}

}  // namespace quorva
