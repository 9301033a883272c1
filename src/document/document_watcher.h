// Watches the folder of the open document on a thread of its own and posts its message,
// with the generation as wParam, when the document's name shows up in a change.
#pragma once
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace quorva {

namespace platform {
class Window;
struct SignalEvent;
}  // namespace platform

struct DocumentWatcher {
    // What the thread works with. The thread holds its own reference, so a thread that
    // stop could not wait for (stuck in the system) never touches freed memory.
    struct Job {
        std::u16string directory;
        std::u16string watchedName;
        std::uint64_t generation = 0;
        platform::Window* window = nullptr;
        unsigned message = 0;
        platform::SignalEvent* stopEvent = nullptr;
        std::promise<void> finished;
        ~Job();
    };

    const unsigned message;
    std::shared_ptr<Job> job;
    std::thread thread;
    std::future<void> finished;

    explicit DocumentWatcher(unsigned message) : message(message) {}
    DocumentWatcher(const DocumentWatcher&) = delete;
    DocumentWatcher& operator=(const DocumentWatcher&) = delete;
    ~DocumentWatcher() { stop(); }

    // True from a successful start until stop, also when the thread ended by itself.
    bool running() const { return thread.joinable(); }
    void start(platform::Window* window, const std::u16string& documentPath, std::uint64_t generation);
    void stop();
};

}  // namespace quorva
