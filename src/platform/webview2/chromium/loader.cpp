// The loader's one export, as the vendor's loader library has it, and the end of every
// browser when the library goes.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/encoding/text_encoding.h"
#include "platform/posix/drive_map.h"
#include "platform/webview2/WebView2.h"
#include "platform/webview2/chromium/browser_launch.h"
#include "platform/webview2/chromium/browser_process.h"
#include "platform/webview2/chromium/browser_session.h"
#include "platform/webview2/chromium/environment.h"
#include "platform/webview2/chromium/hresults.h"
#include "platform/webview2/chromium/main_loop.h"
#include "platform/webview2/chromium/profile_slot.h"
#include "platform/window.h"

namespace quorva::platform::chromium {

namespace {

bool isExecutableFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// A folder named by the host or the environment: POSIX as it is, Windows form through the
// drive map.
std::optional<std::string> posixFolder(std::u16string_view folder) {
    if (!folder.empty() && folder[0] == u'/') return toUtf8(folder);
    return posix::driveMap().toPosix(folder);
}

std::optional<std::string> environmentFolder() {
    const char* value = std::getenv("WEBVIEW2_BROWSER_EXECUTABLE_FOLDER");
    if (value == nullptr || *value == '\0') return std::nullopt;
    // Named but not a folder we can express: nothing is found there, nothing elsewhere.
    return posixFolder(toWide(value, CP_UTF8, 0)).value_or(std::string("/nonexistent"));
}

// Unloading must leave no browser behind and nothing in the loop that points here.
struct Unload {
    ~Unload() {
        abandonAllSessions();
        endAllBrowsers(std::chrono::milliseconds(2000));
        removeAllLoopSources();
    }
} unload;

}  // namespace

}  // namespace quorva::platform::chromium

using namespace quorva::platform::chromium;

extern "C" __attribute__((visibility("default"))) HRESULT CreateCoreWebView2EnvironmentWithOptions(
    LPCWSTR browserExecutableFolder, LPCWSTR userDataFolder, ICoreWebView2EnvironmentOptions*,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* environmentCreatedHandler) {
    try {
        if (environmentCreatedHandler == nullptr) return E_POINTER;
        std::optional<std::string> callerFolder;
        if (browserExecutableFolder != nullptr && *browserExecutableFolder != u'\0')
            callerFolder =
                posixFolder(browserExecutableFolder).value_or(std::string("/nonexistent"));
        const std::optional<std::string> executable =
            locateBrowser(environmentFolder(), callerFolder, isExecutableFile);
        if (!executable) return FILE_NOT_FOUND;
        if (userDataFolder == nullptr || *userDataFolder == u'\0') return E_INVALIDARG;
        const std::optional<std::string> dataFolder = posixFolder(userDataFolder);
        if (!dataFolder || dataFolder->empty() || (*dataFolder)[0] != '/') return E_INVALIDARG;

        auto handler = ComRef<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>::share(
            environmentCreatedHandler);
        ProfileSlot::Taken taken = ProfileSlot::take(*dataFolder);
        if (!taken.slot) {
            // The host's message says that the runtime could not start; this says why.
            std::fprintf(stderr, "browser profile refused: %s\n", taken.problem.c_str());
            std::fflush(stderr);
            runSoon([handler, failure = taken.failure] { handler->Invoke(failure, nullptr); });
            return S_OK;
        }
        const char* additional = std::getenv("WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS");
        BrowserSession::Launch launch{*executable, std::move(taken.slot),
                                      !quorva::platform::hasDisplay(),
                                      additional ? additional : ""};
        // The completion needs the session the start below returns.
        auto started = std::make_shared<std::shared_ptr<BrowserSession>>();
        HRESULT result = S_OK;
        *started = BrowserSession::start(
            launch,
            [handler, started](HRESULT ready) {
                const std::shared_ptr<BrowserSession> session = std::move(*started);
                if (FAILED(ready) || !session) {
                    handler->Invoke(FAILED(ready) ? ready : E_FAIL, nullptr);
                    return;
                }
                auto environment =
                    ComRef<ICoreWebView2Environment>::adopt(new Environment(session));
                handler->Invoke(S_OK, environment.get());
            },
            result);
        return result;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}
