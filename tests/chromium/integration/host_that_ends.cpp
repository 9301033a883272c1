// A host that starts the browser, tells its process id on standard output, and then ends
// without closing the web view: killed ("kill") or by a plain exit ("exit"). With "hang" the
// browser is a stand-in that never answers and writes its id to `pid` beside itself; the
// host is killed as soon as it runs. The test that runs it checks that the browser does not
// outlive it.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chromium/host/devtools_client.h"
#include "chromium/host/test_host.h"

int main(int argc, char** argv) {
    using namespace quorva::test;
    if (argc != 3) return 2;
    TestHost host;
    if (std::strcmp(argv[2], "hang") == 0) {
        if (FAILED(host.callFactory(argv[1]))) return 3;
        const std::string pidFile =
            std::string(std::getenv("WEBVIEW2_BROWSER_EXECUTABLE_FOLDER")) + "/pid";
        while (access(pidFile.c_str(), F_OK) != 0) usleep(10000);
        usleep(100000);  // the watchdog is forked right after the browser starts
        raise(SIGKILL);
    }
    host.routes[std::u16string(APP) + u"index.html"] = {200, u"OK", u"Content-Type: text/html\r\n",
                                                        "<p>up"};
    if (!host.start(argv[1])) return 3;
    TestHost::runUntil([&] { return host.execute(u"1") == u"1"; });
    DevToolsClient devtools(host.profile());
    const nlohmann::json info = devtools.call("SystemInfo.getProcessInfo");
    for (const nlohmann::json& process : info["processInfo"])
        if (process.value("type", "") == "browser") std::printf("%d\n", process.value("id", 0));
    std::fflush(stdout);
    if (std::strcmp(argv[2], "kill") == 0) raise(SIGKILL);
    std::exit(0);  // no Close, no destructors of main's objects: only the library's own teardown
}
