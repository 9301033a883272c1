/*
 * Starts a program in a child process with a fixed environment, waits for it up to a time limit
 * and returns its exit code and standard error. The error output goes to a file rather than a
 * pipe, so a talkative program can't block on a full pipe while the parent only polls.
 * copyAppFolder lays out a folder and returns the executable that runApp can be given.
 */
#include "support/app_process.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "support/temp_dir.h"

namespace quorva::test {

namespace {

// The result points into the strings themselves, so neither they nor their vector may change until
// execve has run. execve needs the null at the end.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

}  // namespace

AppRun runApp(const AppLaunch& launch) {
    // Lands beside the app folder, not in it: /t/app/kestrune gives /t/stderr-42.txt when the test
    // process is 42.
    std::filesystem::path errorFile = launch.executable.parent_path().parent_path() /
                                      ("stderr-" + std::to_string(getpid()) + ".txt");
    std::vector<std::string> arguments{launch.executable.string()};
    arguments.insert(arguments.end(), launch.arguments.begin(), launch.arguments.end());
    std::vector<std::string> environment{"PATH=/usr/bin:/bin", "LANG=C.UTF-8"};
    environment.insert(environment.end(), launch.environment.begin(), launch.environment.end());
    auto argv = pointers(arguments);
    auto envp = pointers(environment);

    int errorFd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (errorFd < 0) throw std::runtime_error("cannot create " + errorFile.string());
    pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        dup2(errorFd, STDERR_FILENO);
        if (launch.userId) {
            // The user is changed last, since after setuid the process may no longer change its
            // groups.
            if (setgroups(0, nullptr) != 0 || setgid(*launch.userId) != 0 || setuid(*launch.userId) != 0)
                _exit(126);
        }
        execve(argv[0], argv.data(), envp.data());
        // Reached only if execve failed; _exit keeps the child from running the test program's
        // exit handlers.
        _exit(127);
    }
    close(errorFd);

    AppRun run;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(launch.timeoutSeconds);
    for (;;) {
        int status = 0;
        pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            run.timedOut = true;
            kill(child, SIGKILL);
            // Reaps the killed child, so its output is complete before it is read; exitCode stays
            // -1.
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.standardError = readFile(errorFile);
    std::filesystem::remove(errorFile);
    return run;
}

std::filesystem::path copyAppFolder(const std::filesystem::path& folder) {
    const std::filesystem::path built = KESTRUNE_APP_DIR;
    std::filesystem::create_directories(folder);
    for (const char* item : {"kestrune", "libWebView2Loader.so", "assets", "samples"})
        std::filesystem::copy(built / item, folder / item, std::filesystem::copy_options::recursive);
    return folder / "kestrune";
}

}  // namespace quorva::test
