// Replaces settings.json on a thread of its own: a safe replace flushes to disk twice,
// which must not hold up the UI thread while a document opens. The newest text handed
// over wins, and a replace in progress ends before the next begins, so the file is always
// one whole version.
#pragma once
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace quorva {

class SettingsWriter {
public:
    SettingsWriter() = default;
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;
    // Writes what was handed over first.
    ~SettingsWriter();

    // Writes `text` to `temporary` and moves it over `path`; when that fails, the temporary
    // file is removed and the old file stays. Failures are silent.
    void replace(std::u16string path, std::u16string temporary, std::string text);
    // Returns once everything handed over is written or has failed.
    void finish();

private:
    struct Job {
        std::u16string path;
        std::u16string temporary;
        std::string text;
    };
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<Job> pending_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace quorva
