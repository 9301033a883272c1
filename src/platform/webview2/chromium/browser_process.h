// The browser's process: started with its DevTools pipes, ended by its own process id
// (never by name), always reaped. A watchdog process ends it too should the host die
// without doing so.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace quorva::platform::chromium {

class BrowserProcess {
public:
    struct Pipes {
        int toBrowser = -1;    // our end of its fd 3
        int fromBrowser = -1;  // our end of its fd 4
    };

    // Starts `arguments` (program first) with `environment` in a session of its own, stdin and output on
    // /dev/null, with the pipes on fds 3 and 4, `inherited` on fd 5 and no other descriptor
    // of ours. Null with `error` (an errno value) when it cannot start.
    static std::unique_ptr<BrowserProcess> launch(const std::vector<std::string>& arguments,
                                                  const std::vector<std::string>& environment,
                                                  int inherited, Pipes& pipes, int& error);
    // Ends what is still running, at once.
    ~BrowserProcess();

    pid_t pid() const { return pid_; }

    // True once the browser has exited; then the rest of its process group is ended and the
    // browser reaped.
    bool exited();
    // Ends the whole process group now and reaps the browser.
    void kill();

private:
    BrowserProcess(pid_t pid, pid_t watchdog, int watchdogPipe);
    void reap();
    void dismissWatchdog();

    pid_t pid_;
    pid_t watchdog;
    int watchdogPipe;
    bool reaped = false;
};

// For unload: every browser still running gets `grace` to exit (its pipes closed), then
// is killed; all are reaped.
void endAllBrowsers(std::chrono::milliseconds grace);

}  // namespace quorva::platform::chromium
