// Web links go to xdg-open, the desktop's default handler, started without a shell.
#include "platform/shell.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <thread>

#include "platform/posix/unicode.h"
#include "platform/window.h"

extern char** environ;

namespace quorva::platform {

namespace {

// The launcher may wait for the browser it starts; a thread of its own reaps it whenever it
// ends, so the UI thread neither blocks nor leaves a zombie behind.
void reapLater(pid_t child) {
    try {
        std::thread([child] {
            int status = 0;
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
        }).detach();
    } catch (const std::system_error&) {
        // Without a thread the child stays a zombie until the host exits.
    }
}

void launch(const std::string& url) {
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return;
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return;
    }
    // No terminal input or output for the browser, and none of the host's descriptors (the
    // browser pipes among them): the launched program must not keep them open.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // Its own session: closing the host's terminal does not take the browser with it.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    char program[] = "xdg-open";
    std::string argument = url;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, &actions, &attributes, argv, environ) == 0) reapLater(child);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

}  // namespace

void openWebLink(const std::u16string& url) {
    const std::string text = posix::displayUtf8(url);
    if (!hasDisplay()) {
        std::fprintf(stderr, "open: %s\n", text.c_str());
        std::fflush(stderr);
        return;
    }
    launch(text);
}

}  // namespace quorva::platform
