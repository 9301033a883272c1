/*
 * Hosts the WebView2 loader in a real window and records what it reports. callFactory asks the
 * loaded library for an environment; start goes on to the controller and the view, lets configure
 * register the event handlers and then navigates. Results and events arrive through the GLib loop,
 * so waiting is done with runUntil, which keeps it turning. The handlers fill plain lists and
 * counters that the tests read, and answer serves requests from the routes map. execute, post and
 * source use the view directly and need a start that succeeded.
 */
#include "chromium/host/test_host.h"

#include <glib.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "platform/library.h"
#include "webview/callback.h"

namespace quorva::test {

namespace {

using namespace quorva::platform;

// The window procedure is a plain function with no pointer to its host, so it finds the host by
// window here. An entry lasts from the end of the constructor until just before the window is
// destroyed.
std::map<Window*, TestHost*>& hosts() {
    static std::map<Window*, TestHost*> byWindow;
    return byWindow;
}

// Messages for a window without an entry are dropped, which covers those that come while it is
// being created or destroyed.
LResult recordingProc(Window* window, unsigned message, WParam wParam, LParam lParam) {
    if (const auto found = hosts().find(window); found != hosts().end())
        found->second->windowMessages.push_back({message, wParam, lParam});
    return 0;
}

// The profile the loader chose under `folder`: the --user-data-dir of the newest browser
// this process started there.
std::filesystem::path browserProfile(const std::filesystem::path& folder) {
    const std::string option = "--user-data-dir=";
    // The slash at the end keeps a sibling out: with the folder /tmp/a, a profile under /tmp/ab
    // does not match.
    const std::string prefix = option + folder.string() + "/";
    std::filesystem::path found;
    unsigned long long newest = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream statFile(entry.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(statFile)), {});
        // The program name stands in parentheses and may itself hold spaces or parentheses, so the
        // fields are counted from the last one. A process that has ended in the meantime leaves
        // the text empty and is skipped.
        const auto name = stat.rfind(')');
        if (name == std::string::npos) continue;
        std::istringstream fields(stat.substr(name + 2));
        std::string field;
        std::vector<std::string> values;
        while (fields >> field) values.push_back(field);
        // Counting begins at the state, the third field of the stat file. From "42 (a b) S 7 ..."
        // values[0] is S and values[1] is 7, the parent's id; values[19] is field 22, the start
        // time. Processes with another parent are skipped, so helpers started by the browser do
        // not count.
        if (values.size() < 20 || std::stol(values[1]) != getpid()) continue;
        std::ifstream cmdline(entry.path() / "cmdline");
        for (std::string word; std::getline(cmdline, word, '\0');)
            if (word.starts_with(prefix) && std::stoull(values[19]) >= newest) {
                // Start times are clock ticks since boot, so the larger one is the later browser.
                newest = std::stoull(values[19]);
                found = word.substr(option.size());
            }
    }
    return found;
}

// Takes over a string the loader allocated: copies it and frees it with CoTaskMemFree, as COM
// expects of the receiver. Null gives an empty string. The argument must not be used afterwards.
std::u16string taken(LPWSTR text) {
    std::u16string copy = text ? text : u"";
    CoTaskMemFree(text);
    return copy;
}

// Nothing means that the lookup failed, which keeps a missing header apart from one with an empty
// value.
std::optional<std::u16string> header(ICoreWebView2HttpRequestHeaders* headers,
                                     const char16_t* name) {
    LPWSTR value = nullptr;
    if (FAILED(headers->GetHeader(name, &value))) return std::nullopt;
    return taken(value);
}

// Setting the pointer to null makes a second call harmless.
template <class T>
void release(T*& object) {
    if (object) object->Release();
    object = nullptr;
}

}  // namespace

// The result's length is the count of UTF-16 units that GLib reports, so a character outside the
// basic plane counts as two.
std::u16string toUtf16(const std::string& text) {
    glong written = 0;
    gunichar2* converted =
        g_utf8_to_utf16(text.c_str(), static_cast<glong>(text.size()), nullptr, &written, nullptr);
    if (!converted) throw std::runtime_error("not UTF-8");
    std::u16string result(reinterpret_cast<char16_t*>(converted),
                          static_cast<std::size_t>(written));
    g_free(converted);
    return result;
}

std::string toUtf8(const std::u16string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Joins a surrogate pair: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and
        // the ++i passes over the second half. A half without its partner becomes U+FFFD, so the
        // conversion does not fail on broken text.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        // GLib asks for room for six bytes, though the characters here need at most four.
        char buffer[6];
        out.append(buffer, static_cast<std::size_t>(g_unichar_to_utf8(c, buffer)));
    }
    return out;
}

ScratchFolder::ScratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kestrune-chromium-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
    folder = pattern;
}

ScratchFolder::~ScratchFolder() {
    // The overload with an error code is used because a file that cannot be removed must not throw
    // out of a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

CreateCoreWebView2EnvironmentWithOptionsFunction TestHost::factory() {
    // Runs once per process, so hosts share one loaded library. If it throws, the static stays
    // unset and the next call tries again.
    static CreateCoreWebView2EnvironmentWithOptionsFunction function = [] {
        const std::string path = std::string(KESTRUNE_APP_DIR) + "/libWebView2Loader.so";
        Library* library = loadLibrary(u"Z:" + toUtf16(path));
        if (!library) throw std::runtime_error("cannot load " + path);
        return reinterpret_cast<CreateCoreWebView2EnvironmentWithOptionsFunction>(
            libraryExport(library, "CreateCoreWebView2EnvironmentWithOptions"));
    }();
    return function;
}

TestHost::TestHost() {
    // A window class is registered by name for the whole process, so the static does it only for
    // the first host.
    static const bool registered = registerWindowClass({u"ChromiumTestHost", recordingProc, 0});
    (void)registered;
    window = createWindow(0, u"ChromiumTestHost", u"Kestrune test", WS_OVERLAPPEDWINDOW,
                          CW_USEDEFAULT, CW_USEDEFAULT, 1000, 700);
    hosts()[window] = this;
}

// The order matters. The controller is closed while this object is still whole, because the event
// handlers hold a bare pointer to it. The entry in hosts goes before the window, so a message sent
// during destruction does not reach a host that is half gone.
TestHost::~TestHost() {
    close();
    release(webView);
    release(controller);
    release(environment);
    hosts().erase(window);
    destroyWindow(window);
}

bool TestHost::runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    // Blocks in the loop between checks; a short timer bounds each wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Without this timer the blocking iteration below could sleep past the deadline when nothing
    // else happens. The callback does nothing; waking the loop is enough.
    const guint tick = g_timeout_add(
        5, [](gpointer) { return G_SOURCE_CONTINUE; }, nullptr);
    // The condition comes before the clock, so one that already holds returns without a turn of
    // the loop.
    while (!done() && std::chrono::steady_clock::now() < deadline)
        g_main_context_iteration(nullptr, TRUE);
    g_source_remove(tick);
    // Asked once more, so that a condition met in the last turn counts even if the time is up.
    return done();
}

// Waits for a condition that never holds, so events are handled until the time runs out.
void TestHost::runFor(std::chrono::milliseconds duration) {
    runUntil([] { return false; }, duration);
}

HRESULT TestHost::callFactory(const std::filesystem::path& folder) {
    auto* handler = makeCallback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
        [this](HRESULT result, ICoreWebView2Environment* created) {
            environmentDone = true;
            environmentResult = result;
            if (created) {
                // The pointer is only lent for the length of the callback; this reference keeps
                // the environment until the destructor releases it.
                environment = created;
                environment->AddRef();
            }
            return S_OK;
        });
    const HRESULT result =
        factory()(nullptr, (u"Z:" + toUtf16(folder.string())).c_str(), nullptr, handler);
    // Gives up this function's own reference. The loader has to hold one for as long as it may
    // still call back.
    handler->Release();
    // Kept for profile, which looks for a browser started under this folder.
    this->folder = folder;
    return result;
}

std::filesystem::path TestHost::profile() const {
    return browserProfile(folder);
}

HRESULT TestHost::waitForEnvironment() {
    runUntil([this] { return environmentDone; }, std::chrono::seconds(30));
    // E_FAIL also stands for a callback that did not come within 30 seconds.
    return environmentDone ? environmentResult : E_FAIL;
}

// Each step needs the result of the one before, so the first failure ends it with false. True
// means that the navigation was accepted, not that the page has loaded.
bool TestHost::start(const std::filesystem::path& folder, const std::u16string& start) {
    if (FAILED(callFactory(folder)) || FAILED(waitForEnvironment()) || !environment) return false;
    bool created = false;
    auto* handler = makeCallback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
        [this, &created](HRESULT result, ICoreWebView2Controller* made) {
            created = true;
            if (SUCCEEDED(result) && made) {
                controller = made;
                controller->AddRef();
            }
            return S_OK;
        });
    environment->CreateCoreWebView2Controller(window, handler);
    handler->Release();
    runUntil([&] { return created; }, std::chrono::seconds(20));
    if (!controller || FAILED(controller->get_CoreWebView2(&webView)) || !webView) return false;
    // Comes before Navigate so that the handlers already see the first navigation and its
    // requests.
    configure();
    return SUCCEEDED(webView->Navigate(start.c_str()));
}

void TestHost::configure() {
    ICoreWebView2Settings* settings = nullptr;
    if (SUCCEEDED(webView->get_Settings(&settings)) && settings) {
        settings->put_AreDevToolsEnabled(FALSE);
        settings->put_AreDefaultContextMenusEnabled(FALSE);
        settings->put_AreDefaultScriptDialogsEnabled(FALSE);
        ICoreWebView2Settings3* settings3 = nullptr;
        if (SUCCEEDED(settings->QueryInterface(IID_ICoreWebView2Settings3,
                                               reinterpret_cast<void**>(&settings3)))) {
            settings3->put_AreBrowserAcceleratorKeysEnabled(FALSE);
            settings3->Release();
        }
        settings->Release();
    }
    // WebResourceRequested is raised only for requests that match a filter, so this one lets them
    // all through to answer.
    webView->AddWebResourceRequestedFilter(u"*", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
    // One variable serves all the registrations, each overwriting the last, because no handler is
    // removed one by one.
    EventRegistrationToken token;
    auto* requested = makeCallback<ICoreWebView2WebResourceRequestedEventHandler>(
        [this](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
            return answer(args);
        });
    webView->add_WebResourceRequested(requested, &token);
    requested->Release();
    auto* received = makeCallback<ICoreWebView2WebMessageReceivedEventHandler>(
        [this](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
            SeenMessage message;
            LPWSTR text = nullptr;
            if (SUCCEEDED(args->get_Source(&text))) message.source = taken(text);
            if (SUCCEEDED(args->get_WebMessageAsJson(&text))) message.json = taken(text);
            ICoreWebView2WebMessageReceivedEventArgs2* args2 = nullptr;
            ICoreWebView2ObjectCollectionView* objects = nullptr;
            // The order of the tests matters: args2 is used only if the first one succeeded, and a
            // message without objects may succeed with a null collection.
            if (SUCCEEDED(args->QueryInterface(IID_ICoreWebView2WebMessageReceivedEventArgs2,
                                               reinterpret_cast<void**>(&args2))) &&
                SUCCEEDED(args2->get_AdditionalObjects(&objects)) && objects) {
                UINT32 count = 0;
                objects->get_Count(&count);
                for (UINT32 i = 0; i < count; ++i) {
                    IUnknown* item = nullptr;
                    ICoreWebView2File* file = nullptr;
                    objects->GetValueAtIndex(i, &item);
                    if (item && SUCCEEDED(item->QueryInterface(IID_ICoreWebView2File,
                                                               reinterpret_cast<void**>(&file)))) {
                        LPWSTR path = nullptr;
                        file->get_Path(&path);
                        message.files.push_back(taken(path));
                        file->Release();
                    } else {
                        // An object that is not a file still takes its place, so that positions in
                        // files match those in the message.
                        message.files.push_back(std::nullopt);
                    }
                    if (item) item->Release();
                }
                objects->Release();
            }
            // Stands outside the block because args2 may be held even when there were no objects.
            if (args2) args2->Release();
            messages.push_back(std::move(message));
            return S_OK;
        });
    webView->add_WebMessageReceived(received, &token);
    received->Release();
    auto* navigation = makeCallback<ICoreWebView2NavigationStartingEventHandler>(
        [this](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
            LPWSTR uri = nullptr;
            args->get_Uri(&uri);
            // Recorded before the decision, so the list also has the navigations that are refused.
            navigations.push_back(taken(uri));
            if (!allowNavigation(navigations.back())) args->put_Cancel(TRUE);
            return S_OK;
        });
    webView->add_NavigationStarting(navigation, &token);
    navigation->Release();
    // The same event type as above but for subframes, with a list of its own and a simple flag in
    // place of the function.
    auto* frame = makeCallback<ICoreWebView2NavigationStartingEventHandler>(
        [this](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
            LPWSTR uri = nullptr;
            args->get_Uri(&uri);
            frameNavigations.push_back(taken(uri));
            if (!allowFrames) args->put_Cancel(TRUE);
            return S_OK;
        });
    webView->add_FrameNavigationStarting(frame, &token);
    frame->Release();
    auto* newWindow = makeCallback<ICoreWebView2NewWindowRequestedEventHandler>(
        [this](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
            ++newWindows;
            // Marks the request as dealt with without supplying a window for it.
            args->put_Handled(TRUE);
            return S_OK;
        });
    webView->add_NewWindowRequested(newWindow, &token);
    newWindow->Release();
    auto* failed = makeCallback<ICoreWebView2ProcessFailedEventHandler>(
        [this](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs*) {
            ++processFailures;
            return S_OK;
        });
    webView->add_ProcessFailed(failed, &token);
    failed->Release();
    // Downloads belong to a later interface, so they are watched only if the view offers it.
    ICoreWebView2_4* webView4 = nullptr;
    if (SUCCEEDED(
            webView->QueryInterface(IID_ICoreWebView2_4, reinterpret_cast<void**>(&webView4)))) {
        auto* download = makeCallback<ICoreWebView2DownloadStartingEventHandler>(
            [this](ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs* args) {
                ++downloads;
                args->put_Cancel(TRUE);
                args->put_Handled(TRUE);
                return S_OK;
            });
        webView4->add_DownloadStarting(download, &token);
        download->Release();
        webView4->Release();
    }
    auto* key = makeCallback<ICoreWebView2AcceleratorKeyPressedEventHandler>(
        [this](ICoreWebView2Controller*, ICoreWebView2AcceleratorKeyPressedEventArgs* args) {
            SeenKey seen{};
            args->get_KeyEventKind(&seen.kind);
            args->get_VirtualKey(&seen.virtualKey);
            // Marked as handled, so that the browser does not act on the key itself.
            args->put_Handled(TRUE);
            keys.push_back(seen);
            return S_OK;
        });
    controller->add_AcceleratorKeyPressed(key, &token);
    key->Release();
    // Sized from the window's client area as it is now; without bounds the view would have no area
    // to draw in.
    controller->put_Bounds(clientRect(window));
    controller->put_IsVisible(TRUE);
}

// Records a request and answers it if a route has exactly its URI. Without a route no response is
// set, and the request goes on as if nobody had listened. The return value is S_OK in either case.
HRESULT TestHost::answer(ICoreWebView2WebResourceRequestedEventArgs* args) {
    ICoreWebView2WebResourceRequest* request = nullptr;
    if (FAILED(args->get_Request(&request)) || !request) return S_OK;
    SeenRequest seen{};
    LPWSTR text = nullptr;
    request->get_Uri(&text);
    seen.uri = taken(text);
    request->get_Method(&text);
    seen.method = taken(text);
    args->get_ResourceContext(&seen.context);
    ICoreWebView2HttpRequestHeaders* headers = nullptr;
    if (SUCCEEDED(request->get_Headers(&headers)) && headers) {
        // HTTP header names ignore case, so the lookup must find both whichever way they are
        // spelled here.
        seen.origin = header(headers, u"origin");
        seen.userAgent = header(headers, u"USER-AGENT");
        headers->Release();
    }
    request->Release();
    // Copied and not moved, because seen.uri is needed for the route lookup below.
    requests.push_back(seen);
    const auto route = routes.find(seen.uri);
    if (route == routes.end()) return S_OK;
    // The stream gets its own copy of the body, so the response does not depend on the routes
    // entry staying unchanged.
    IStream* stream = SHCreateMemStream(reinterpret_cast<const BYTE*>(route->second.body.data()),
                                        static_cast<UINT>(route->second.body.size()));
    ICoreWebView2WebResourceResponse* response = nullptr;
    environment->CreateWebResourceResponse(stream, route->second.status,
                                           route->second.reason.c_str(),
                                           route->second.headers.c_str(), &response);
    if (response) {
        // The arguments take their own reference to the response, which is why the one held here
        // is released next.
        args->put_Response(response);
        response->Release();
    }
    stream->Release();
    return S_OK;
}

// The result is JSON text, so a script that gives a string comes back with quotes around it.
// Nothing is returned if the script could not be started, if it failed or if no answer came in
// time; the caller cannot tell these apart.
std::optional<std::u16string> TestHost::execute(const std::u16string& script) {
    // Shared with the handler: a reply may come after the wait below has given up.
    struct Outcome {
        std::optional<std::u16string> result;
        bool done = false;
    };
    auto outcome = std::make_shared<Outcome>();
    auto* handler = new CallbackFor<ICoreWebView2ExecuteScriptCompletedHandler>(
        IID_ICoreWebView2ExecuteScriptCompletedHandler, [outcome](HRESULT status, LPCWSTR json) {
            outcome->done = true;
            if (SUCCEEDED(status) && json) outcome->result = json;
            return S_OK;
        });
    const HRESULT started = webView->ExecuteScript(script.c_str(), handler);
    handler->Release();
    if (FAILED(started)) return std::nullopt;
    runUntil([&] { return outcome->done; });
    return outcome->result;
}

HRESULT TestHost::post(const std::u16string& json) {
    return webView->PostWebMessageAsJson(json.c_str());
}

std::optional<SeenMessage> TestHost::waitForMessage(const std::u16string& needle,
                                                    std::chrono::milliseconds timeout) {
    std::optional<SeenMessage> found;
    // Looks through the messages already recorded as well, so one that arrived before this call is
    // found without waiting. When the time runs out the result is empty.
    runUntil(
        [&] {
            for (auto it = messages.begin(); it != messages.end(); ++it) {
                if (it->json.find(needle) == std::u16string::npos) continue;
                found = std::move(*it);
                messages.erase(it);
                return true;
            }
            return false;
        },
        timeout);
    return found;
}

std::u16string TestHost::source() {
    LPWSTR uri = nullptr;
    // An empty string stands for a view that could not tell its URL.
    return SUCCEEDED(webView->get_Source(&uri)) ? taken(uri) : u"";
}

// The references stay, so a test may close early and still read what was recorded; the destructor
// releases them.
void TestHost::close() {
    if (controller) controller->Close();
}

}  // namespace quorva::test
