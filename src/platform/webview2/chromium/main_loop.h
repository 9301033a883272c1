// The host's UI loop is the GLib default main context: every completion and event of this
// library runs from a source added here. All of them are removed when the library is
// unloaded, so none can call into code that is gone.
#pragma once
#include <glib.h>

#include <functional>

namespace quorva::platform::chromium {

// Owns one source; removing it (or destroying the handle) stops it for good.
class LoopSource {
public:
    LoopSource() = default;
    explicit LoopSource(guint id) : id(id) {}
    LoopSource(LoopSource&& other) noexcept : id(other.id) { other.id = 0; }
    LoopSource& operator=(LoopSource&& other) noexcept;
    LoopSource(const LoopSource&) = delete;
    LoopSource& operator=(const LoopSource&) = delete;
    ~LoopSource() { remove(); }

    void remove();
    // Lets the source run on without this handle (until it ends itself).
    void detach() { id = 0; }
    // The source still exists (a one-shot that ran is gone).
    bool active() const;

private:
    guint id = 0;
};

// Runs `task` once from the loop, never from inside this call.
void runSoon(std::function<void()> task);
// Runs `task` once after `milliseconds`.
[[nodiscard]] LoopSource runAfter(unsigned milliseconds, std::function<void()> task);
// Runs `task` every `milliseconds` while it returns true.
[[nodiscard]] LoopSource runEvery(unsigned milliseconds, std::function<bool()> task);
// Calls `ready` when `fd` meets `condition`, while it returns true.
[[nodiscard]] LoopSource watchFd(int fd, GIOCondition condition,
                                 std::function<bool(GIOCondition)> ready);

// Library teardown: every source added here goes, including runSoon tasks not yet run,
// and none is added any more.
void removeAllLoopSources();

}  // namespace quorva::platform::chromium
