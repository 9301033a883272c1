/*
 * Starts the browser as leader of its own session with pipes on fds 3 and 4, and sees that its
 * whole process group ends with it or with the host. launch spawns the browser, then forks a
 * watchdog that kills the group should the host vanish. Both exited and kill signal the group
 * before reap collects the leader, and reap then dismisses the watchdog; that order keeps the
 * process id from being reused while it is still a target. Each object is listed in liveProcesses
 * until destroyed, which is how endAllBrowsers finds them.
 */
#include "platform/webview2/chromium/browser_process.h"

#include "platform/webview2/chromium/no_destructor.h"
#include "platform/webview2/chromium/quiet_write.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <thread>

namespace quorva::platform::chromium {

namespace {

// A close-on-exec copy at 10 or above, so that handing it to fd 3 or 4 can never be the
// no-op dup2(3, 3) that would leave it closed in the browser.
int above(int fd) {
    // Being above 5 also keeps a source from being overwritten: a write end sitting on fd 3 would
    // be lost to the first dup2 before its own turn came.
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 10);
    close(fd);
    return moved;
}

// Frees both spawn structures on every way out of launch.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
};

// Forks a process that waits on a pipe only the host writes: a byte means the browser was
// ended in order; end of file means the host is gone, and the browser's group goes too.
// Only async-signal-safe calls after fork.
pid_t startWatchdog(pid_t browser, int& pipeToWatchdog) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        // In a session of its own, the watchdog is not hit by signals sent to the host's group,
        // such as Ctrl+C in a terminal.
        setsid();
        dup2(fds[0], 0);
        // This also closes the watchdog's own copy of the write end; while that stayed open, read
        // could never report end of file.
        close_range(1, ~0U, 0);  // nothing of the host's may stay open here (the browser's pipes!)
        char byte;
        ssize_t got;
        do {
            got = read(0, &byte, 1);
        } while (got < 0 && errno == EINTR);
        if (got != 1) killpg(browser, SIGKILL);
        _exit(0);
    }
    close(fds[0]);
    if (child < 0) {
        close(fds[1]);
        return -1;
    }
    pipeToWatchdog = fds[1];
    return child;
}

std::set<BrowserProcess*>& liveProcesses() {
    static NoDestructor<std::set<BrowserProcess*>> processes;  // outlives every static destructor
    return processes.get();
}

}  // namespace

std::unique_ptr<BrowserProcess> BrowserProcess::launch(const std::vector<std::string>& arguments,
                                                       const std::vector<std::string>& environment,
                                                       int inherited, Pipes& pipes, int& error) {
    int toChild[2], fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0) {
        error = errno;
        return nullptr;
    }
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        error = errno;
        close(toChild[0]);
        close(toChild[1]);
        return nullptr;
    }
    const int childReads = above(toChild[0]);
    const int childWrites = above(fromChild[1]);
    // Unlike above(), this leaves the original open, so `inherited` stays the caller's to close.
    const int childKeeps = fcntl(inherited, F_DUPFD_CLOEXEC, 10);  // for fd 5, as above
    if (childKeeps < 0) {
        error = errno;
        for (int fd : {toChild[1], fromChild[0], childReads, childWrites}) close(fd);
        return nullptr;
    }

    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, 1, 2);
    posix_spawn_file_actions_adddup2(&setup.actions, childReads, 3);
    posix_spawn_file_actions_adddup2(&setup.actions, childWrites, 4);
    posix_spawn_file_actions_adddup2(&setup.actions, childKeeps, 5);
    // The copies made by dup2 carry no close-on-exec flag, so 0 to 5 survive; everything higher
    // goes, even descriptors the host opened without that flag.
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, 6);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    // Ignored signals stay ignored across exec, so the host's choices would otherwise carry over
    // into the browser.
    for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD, SIGUSR1, SIGUSR2})
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
    // The new session makes the browser's pid its group id too, which every killpg here relies on.
    posix_spawnattr_setflags(&setup.attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns the error number itself and does not report through errno.
    error = posix_spawn(&pid, argv[0], &setup.actions, &setup.attributes, argv.data(), envp.data());
    // The host must drop its copies of the child's ends, or reading fromBrowser would not reach
    // end of file once the browser is gone.
    close(childReads);
    close(childWrites);
    close(childKeeps);
    if (error != 0) {
        close(toChild[1]);
        close(fromChild[0]);
        return nullptr;
    }
    int watchdogPipe = -1;
    // Without a watchdog (-1) the browser still runs, and dismissWatchdog has nothing to do.
    const pid_t watchdog = startWatchdog(pid, watchdogPipe);
    pipes.toBrowser = toChild[1];
    pipes.fromBrowser = fromChild[0];
    return std::unique_ptr<BrowserProcess>(new BrowserProcess(pid, watchdog, watchdogPipe));
}

BrowserProcess::BrowserProcess(pid_t pid, pid_t watchdog, int watchdogPipe)
    : pid_(pid), watchdog(watchdog), watchdogPipe(watchdogPipe) {
    liveProcesses().insert(this);
}

BrowserProcess::~BrowserProcess() {
    liveProcesses().erase(this);
    if (!reaped) kill();
}

bool BrowserProcess::exited() {
    if (reaped) return true;
    // Looked at without reaping: the zombie keeps its id, so the group cannot be someone
    // else's when its stragglers are ended.
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        // ECHILD means the process is no longer ours to wait for, so its id may belong to another
        // and no signal is sent.
        if (errno == ECHILD) reaped = true, dismissWatchdog();
        return reaped;
    }
    // With WNOHANG a running child also gives 0; si_pid then stays 0, as info was zeroed.
    if (info.si_pid != pid_) return false;
    killpg(pid_, SIGKILL);
    reap();
    return true;
}

void BrowserProcess::kill() {
    if (reaped) return;
    killpg(pid_, SIGKILL);
    reap();
}

void BrowserProcess::reap() {
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    reaped = true;
    dismissWatchdog();
}

void BrowserProcess::dismissWatchdog() {
    if (watchdog <= 0) return;
    const char done = 'd';
    while (writeWithoutSigpipe(watchdogPipe, &done, 1) < 0 && errno == EINTR) {
    }
    close(watchdogPipe);
    // The byte makes the watchdog exit without killing; waiting for it here leaves no zombie.
    while (waitpid(watchdog, nullptr, 0) < 0 && errno == EINTR) {
    }
    watchdog = -1;
}

}  // namespace quorva::platform::chromium

namespace quorva::platform::chromium {

void endAllBrowsers(std::chrono::milliseconds grace) {
    const auto deadline = std::chrono::steady_clock::now() + grace;
    for (;;) {
        bool running = false;
        // exited() stands first so that it runs for every process, reaping those that are done;
        // with `running` first, one live browser would hide the rest.
        for (BrowserProcess* process : liveProcesses()) running = !process->exited() || running;
        if (!running || std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Returns at once for those already reaped; the others had their grace. With a grace of zero
    // this follows a single check.
    for (BrowserProcess* process : liveProcesses()) process->kill();
}

}  // namespace quorva::platform::chromium
