// Watches the folder of the open document and reports changes to the main window.
// Until the watcher thread exists this keeps only the idle state.
#pragma once
#include <cstdint>
#include <string>

namespace quorva {

namespace platform { class Window; }

struct DocumentWatcher {
    bool running() const { return false; }
    void start(platform::Window*, const std::u16string&, std::uint64_t) {}
    void stop() {}
};

}  // namespace quorva
