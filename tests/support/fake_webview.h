// A web view that records what the host asks of it, through the same COM interfaces the
// browser loader implements. Handlers the host registers are held as the runtime holds
// them, so a test can raise the events itself with fake event arguments.
#pragma once
#include <atomic>
#include <initializer_list>
#include <map>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/encoding/text_encoding.h"
#include "platform/webview2/WebView2.h"

namespace quorva::test {

// Reference counting shared by the fakes; the object is never freed by Release so a test
// can look at its count afterwards.
template <class Interface>
struct FakeUnknown : Interface {
    // Starts at one, the reference the test itself holds, so a caller that gives back all it takes
    // leaves the count at 1. Two AddRef calls and one Release leave 2, which shows as one
    // reference not returned.
    std::atomic<ULONG> references{1};
    ULONG AddRef() override { return ++references; }
    // Returns the count after the decrement and destroys nothing at zero, so storage must belong
    // to something else: a test's variable, a member, or a unique_ptr. ULONG is unsigned, so a
    // release at 0 wraps to the largest value.
    ULONG Release() override { return --references; }

    // Answers IUnknown and the given interfaces with the object itself.
    HRESULT answer(REFIID iid, void** out, std::initializer_list<IID> answered) {
        // Comes first because both outcomes below write through out.
        if (!out) return E_POINTER;
        // IUnknown needs no listing; an empty list makes it the sole interface answered.
        bool known = iid == IID_IUnknown;
        for (const IID& each : answered) known = known || iid == each;
        // A refused interface nulls the result and leaves the count untouched, so the caller has
        // nothing to release.
        if (!known) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = static_cast<Interface*>(this);
        // The same pointer is handed out whichever IID matched, so a fake may list only interfaces
        // that Interface is or derives from. The reference added here belongs to the caller, who
        // must release it.
        AddRef();
        return S_OK;
    }
};

// A string in COM task memory, as WebView2 hands them out.
inline LPWSTR coTaskCopy(const std::u16string& text) {
    // Allocated with CoTaskMemAlloc because the receiver frees it with CoTaskMemFree; new would
    // not match. The extra unit is for the terminator: three characters need 4 units, 8 bytes.
    auto* copy = static_cast<char16_t*>(CoTaskMemAlloc((text.size() + 1) * sizeof(char16_t)));
    // Copying size() + 1 units from c_str() brings the terminating zero along, so empty text
    // becomes a valid one-unit string and not a null pointer.
    std::char_traits<char16_t>::copy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Answers a string getter: the text, or a failure with no string.
inline HRESULT giveString(const std::optional<std::u16string>& text, LPWSTR* out) {
    *out = text ? coTaskCopy(*text) : nullptr;
    // Success depends on the optional being set, not on the text having characters: an empty
    // string is S_OK. A getter that passes a plain u16string converts it to a set optional and
    // therefore cannot fail here.
    return text ? S_OK : E_FAIL;
}

// A handler registered with the fake, holding the reference the runtime would hold.
template <class Handler>
struct Registered {
    // Owns one reference while not null: taken in add, given back on replacement or destruction.
    Handler* handler = nullptr;
    // Counts successful adds, so a test can tell a second registration from the first although
    // just the latest handler is kept. The count doubles as the token value.
    int registrations = 0;

    Registered() = default;
    // A copy would hold the same pointer without a reference of its own, and the two destructors
    // would release it twice.
    Registered(const Registered&) = delete;
    Registered& operator=(const Registered&) = delete;
    // Gives back the last handler's reference, so a handler that frees itself at zero goes away
    // with the fake that held it.
    ~Registered() {
        if (handler) handler->Release();
    }

    HRESULT add(Handler* added, EventRegistrationToken* token) {
        // A null handler changes nothing: the earlier handler, its reference and the count stay as
        // they were.
        if (!added) return E_POINTER;
        // The new reference is taken before the old one is dropped. If the same handler is added
        // again while this is its only holder, its count goes 1, 2, 1; the other order would reach
        // 0 and could destroy it before it is stored.
        added->AddRef();
        if (handler) handler->Release();
        handler = added;
        ++registrations;
        // Tokens run 1, 2, 3 within one Registered. The pointer may be null, as when an
        // environment stores its completion handler.
        if (token) token->value = registrations;
        return S_OK;
    }
    // Null until something is registered, so a test should check the bool conversion before
    // raising an event through this.
    Handler* operator->() const { return handler; }
    explicit operator bool() const { return handler != nullptr; }
};

// Keeps no setting values. Each setter becomes a line of text in a call list shared with the web
// view, which lets a test check both the value and its place among the other configuration calls.
struct FakeSettings : FakeUnknown<ICoreWebView2Settings3> {
    explicit FakeSettings(std::vector<std::string>& calls) : calls(calls) {}

    // Refers to a list owned elsewhere, which must outlive this object.
    std::vector<std::string>& calls;
    // When false, a query for ICoreWebView2Settings3 is refused, although the object still
    // implements the methods; this is how a test plays an older runtime.
    bool hasVersion3 = true;

    HRESULT QueryInterface(REFIID iid, void** out) override {
        if (!hasVersion3) return answer(iid, out, {IID_ICoreWebView2Settings});
        return answer(iid, out, {IID_ICoreWebView2Settings, IID_ICoreWebView2Settings3});
    }
    // BOOL is an integer, so the value prints as a number: put_IsStatusBarEnabled(FALSE) is
    // recorded as "IsStatusBarEnabled(0)".
    HRESULT record(const char* name, BOOL value) {
        calls.push_back(std::string(name) + "(" + std::to_string(value) + ")");
        return S_OK;
    }
    HRESULT put_IsWebMessageEnabled(BOOL value) override { return record("IsWebMessageEnabled", value); }
    HRESULT put_AreDefaultScriptDialogsEnabled(BOOL value) override { return record("AreDefaultScriptDialogsEnabled", value); }
    HRESULT put_IsStatusBarEnabled(BOOL value) override { return record("IsStatusBarEnabled", value); }
    HRESULT put_AreDevToolsEnabled(BOOL value) override { return record("AreDevToolsEnabled", value); }
    HRESULT put_AreDefaultContextMenusEnabled(BOOL value) override { return record("AreDefaultContextMenusEnabled", value); }
    HRESULT put_AreHostObjectsAllowed(BOOL value) override { return record("AreHostObjectsAllowed", value); }
    HRESULT put_IsBuiltInErrorPageEnabled(BOOL value) override { return record("IsBuiltInErrorPageEnabled", value); }
    HRESULT put_AreBrowserAcceleratorKeysEnabled(BOOL value) override { return record("AreBrowserAcceleratorKeysEnabled", value); }
};

// Stands in for the browser: requests from the host end up in counters and lists, and handlers end
// up in Registered members. Nothing here raises an event by itself, so a test invokes the stored
// handler when it wants one.
struct FakeWebView : FakeUnknown<ICoreWebView2_16> {
    bool hasVersion3 = true;  // false: none of _3, _4, _16
    bool hasVersion4 = true;  // false: neither _4 nor _16
    bool hasSettings = true;
    bool failNextPost = false;  // the next PostWebMessageAsJson throws, as an allocation might
    // What get_Source reports. Navigate does not change it, so a test that needs another current
    // page sets it directly.
    std::u16string source = u"https://app.kestrune.invalid/index.html";
    // Kept as parsed JSON, so comparisons do not depend on spacing or on the order of keys.
    std::vector<nlohmann::json> posted;
    std::vector<std::u16string> navigations;
    int suspends = 0;
    int resumes = 0;
    int printDialogs = 0;
    std::vector<std::u16string> scripts;
    // Configuration calls, in order, across the web view, its settings and its controller.
    std::vector<std::string> calls;
    // Declared after the list it refers to, so the list is constructed first and destroyed last.
    FakeSettings settings{calls};

    // Each holder releases its handler when the web view is destroyed; what a handler refers to
    // must still be usable then if its destructor needs it.
    Registered<ICoreWebView2WebResourceRequestedEventHandler> webResourceRequested;
    Registered<ICoreWebView2WebMessageReceivedEventHandler> webMessageReceived;
    Registered<ICoreWebView2NavigationStartingEventHandler> navigationStarting;
    // Same handler type as the top-level event but a separate slot, so a test can raise one
    // without the other and notice if the host guarded only one of them.
    Registered<ICoreWebView2NavigationStartingEventHandler> frameNavigationStarting;
    Registered<ICoreWebView2NewWindowRequestedEventHandler> newWindowRequested;
    Registered<ICoreWebView2PermissionRequestedEventHandler> permissionRequested;
    Registered<ICoreWebView2ProcessFailedEventHandler> processFailed;
    Registered<ICoreWebView2DownloadStartingEventHandler> downloadStarting;

    HRESULT QueryInterface(REFIID iid, void** out) override {
        // Checked from the oldest version up, since a runtime without _3 has none of the later
        // ones. With hasVersion3 false, the value of hasVersion4 makes no difference.
        if (!hasVersion3) return answer(iid, out, {IID_ICoreWebView2});
        if (!hasVersion4) return answer(iid, out, {IID_ICoreWebView2, IID_ICoreWebView2_3});
        return answer(iid, out, {IID_ICoreWebView2, IID_ICoreWebView2_3, IID_ICoreWebView2_4, IID_ICoreWebView2_16});
    }
    HRESULT get_Settings(ICoreWebView2Settings** out) override {
        // Recorded before the outcome is known, so a refused request for settings appears in the
        // list as well.
        calls.push_back("get_Settings");
        *out = nullptr;
        if (!hasSettings) return E_NOTIMPL;
        // The settings are a member and live as long as the web view; the added reference is the
        // one the caller is expected to return.
        settings.AddRef();
        *out = &settings;
        return S_OK;
    }
    HRESULT get_Source(LPWSTR* uri) override { return giveString(source, uri); }
    HRESULT Navigate(LPCWSTR uri) override {
        calls.push_back("Navigate");
        // Copies the text, since the caller's pointer need not outlive the call. No navigation
        // event follows.
        navigations.emplace_back(uri);
        return S_OK;
    }
    HRESULT add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler, EventRegistrationToken* token) override {
        // The call is listed even when add then refuses a null handler, so the list shows attempts
        // and the Registered member shows what was accepted.
        calls.push_back("add_NavigationStarting");
        return navigationStarting.add(handler, token);
    }
    HRESULT add_FrameNavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler, EventRegistrationToken* token) override {
        calls.push_back("add_FrameNavigationStarting");
        return frameNavigationStarting.add(handler, token);
    }
    HRESULT add_PermissionRequested(ICoreWebView2PermissionRequestedEventHandler* handler, EventRegistrationToken* token) override {
        calls.push_back("add_PermissionRequested");
        return permissionRequested.add(handler, token);
    }
    HRESULT add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* handler, EventRegistrationToken* token) override {
        calls.push_back("add_ProcessFailed");
        return processFailed.add(handler, token);
    }
    HRESULT ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler*) override {
        // The completion handler is ignored: it is neither referenced nor called, so host code
        // waiting for a script result gets none from this fake.
        scripts.emplace_back(script);
        return S_OK;
    }
    HRESULT PostWebMessageAsJson(LPCWSTR json) override {
        if (failNextPost) {
            // Cleared before throwing, so exactly one post fails and the next goes through. The
            // failed message never reaches posted.
            failNextPost = false;
            throw std::bad_alloc();
        }
        // Text that is not valid JSON makes parse throw out of this call, so a malformed message
        // is never recorded.
        posted.push_back(nlohmann::json::parse(toUtf8(json)));
        return S_OK;
    }
    HRESULT add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* handler, EventRegistrationToken* token) override {
        calls.push_back("add_WebMessageReceived");
        return webMessageReceived.add(handler, token);
    }
    HRESULT add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* handler, EventRegistrationToken* token) override {
        calls.push_back("add_NewWindowRequested");
        return newWindowRequested.add(handler, token);
    }
    HRESULT add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* handler, EventRegistrationToken* token) override {
        calls.push_back("add_WebResourceRequested");
        return webResourceRequested.add(handler, token);
    }
    HRESULT AddWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) override {
        // Address and context go into the text, so "*" with context 0 is recorded as
        // "AddWebResourceRequestedFilter(*,0)" and a test can compare filters as strings.
        calls.push_back("AddWebResourceRequestedFilter(" + toUtf8(uri) + "," + std::to_string(context) + ")");
        return S_OK;
    }
    HRESULT TrySuspend(ICoreWebView2TrySuspendCompletedHandler* handler) override {
        ++suspends;
        // Completes with success inside the call, so the host's completion code runs before
        // TrySuspend returns. The handler must not be null.
        return handler->Invoke(S_OK, TRUE);
    }
    HRESULT Resume() override {
        ++resumes;
        return S_OK;
    }
    HRESULT add_DownloadStarting(ICoreWebView2DownloadStartingEventHandler* handler, EventRegistrationToken* token) override {
        calls.push_back("add_DownloadStarting");
        return downloadStarting.add(handler, token);
    }
    HRESULT ShowPrintUI(COREWEBVIEW2_PRINT_DIALOG_KIND) override {
        ++printDialogs;
        return S_OK;
    }
};

// Writes its configuration calls into the web view's list, so one list shows the order across both
// objects.
struct FakeController : FakeUnknown<ICoreWebView2Controller> {
    // Not owned, and set by the test. While it is null, calls still take effect here but are not
    // recorded.
    FakeWebView* webView = nullptr;
    RECT bounds{};
    // Holds each value in order rather than the latest, so hiding and showing again reads as two
    // entries.
    std::vector<BOOL> visibility;
    int focusMoves = 0;
    int closes = 0;
    Registered<ICoreWebView2AcceleratorKeyPressedEventHandler> acceleratorKeyPressed;

    void record(const std::string& call) {
        if (webView) webView->calls.push_back(call);
    }
    HRESULT QueryInterface(REFIID iid, void** out) override {
        return answer(iid, out, {IID_ICoreWebView2Controller});
    }
    HRESULT put_IsVisible(BOOL visible) override {
        record("put_IsVisible(" + std::to_string(visible) + ")");
        visibility.push_back(visible);
        return S_OK;
    }
    HRESULT put_Bounds(RECT rect) override {
        // Only the name goes into the list; the rectangle itself is kept in bounds, where a later
        // call replaces it.
        record("put_Bounds");
        bounds = rect;
        return S_OK;
    }
    HRESULT MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON) override {
        // Counted but left out of the call list, as is Close, so neither disturbs comparisons of
        // the configuration order.
        ++focusMoves;
        return S_OK;
    }
    HRESULT add_AcceleratorKeyPressed(ICoreWebView2AcceleratorKeyPressedEventHandler* handler, EventRegistrationToken* token) override {
        record("add_AcceleratorKeyPressed");
        return acceleratorKeyPressed.add(handler, token);
    }
    HRESULT Close() override {
        ++closes;
        return S_OK;
    }
    HRESULT get_CoreWebView2(ICoreWebView2** out) override {
        *out = webView;
        // The caller receives a reference of its own. With no web view set, the result is null and
        // still S_OK.
        if (webView) webView->AddRef();
        return S_OK;
    }
};

// ---- Web resource requests ----------------------------------------------------------

struct FakeResponse : FakeUnknown<ICoreWebView2WebResourceResponse> {
    int status = 0;
    std::u16string reason;
    std::u16string headers;
    std::string body;

    HRESULT QueryInterface(REFIID iid, void** out) override {
        return answer(iid, out, {IID_ICoreWebView2WebResourceResponse});
    }
};

// Plays the factory for controllers and responses. It owns the responses it makes, so pointers to
// them stay valid until the environment is destroyed.
struct FakeEnvironment : FakeUnknown<ICoreWebView2Environment> {
    HWND parent = nullptr;
    // Creation does not finish inside the call: the handler waits here until the test invokes it,
    // with a controller or with a failure.
    Registered<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler> controllerCompleted;
    bool makesResponses = true;
    std::vector<std::unique_ptr<FakeResponse>> responses;

    HRESULT QueryInterface(REFIID iid, void** out) override {
        return answer(iid, out, {IID_ICoreWebView2Environment});
    }
    HRESULT CreateCoreWebView2Controller(HWND window, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override {
        parent = window;
        return controllerCompleted.add(handler, nullptr);
    }
    // Reads the whole stream, as the runtime does when it sends the body.
    HRESULT CreateWebResourceResponse(IStream* content, int statusCode, LPCWSTR reasonPhrase, LPCWSTR headers,
                                      ICoreWebView2WebResourceResponse** response) override {
        *response = nullptr;
        // Fails before the stream is read and before anything is stored, so responses gains no
        // entry.
        if (!makesResponses) return E_OUTOFMEMORY;
        auto made = std::make_unique<FakeResponse>();
        made->status = statusCode;
        made->reason = reasonPhrase;
        made->headers = headers;
        char buffer[65536];
        ULONG read = 0;
        // A full buffer means more may follow, and a short read ends the loop. A body of 70000
        // bytes takes reads of 65536 and 4464; one of exactly 65536 takes a second read that
        // returns 0 and appends nothing.
        do {
            content->Read(buffer, sizeof buffer, &read);
            made->body.append(buffer, read);
        } while (read == sizeof buffer);
        *response = made.get();
        // Moving the unique_ptr does not move the response, so the pointer already given out stays
        // good even when the vector grows. The response's initial count of one serves as the
        // caller's reference: put_Response makes it 2, and the caller's release brings it back to
        // 1.
        responses.push_back(std::move(made));
        return S_OK;
    }
};

struct FakeHeaders : FakeUnknown<ICoreWebView2HttpRequestHeaders> {
    // Names are compared exactly, including upper and lower case, so a test must store a header
    // under the spelling the host asks for.
    std::map<std::u16string, std::u16string> values;

    HRESULT QueryInterface(REFIID iid, void** out) override {
        return answer(iid, out, {IID_ICoreWebView2HttpRequestHeaders});
    }
    HRESULT GetHeader(LPCWSTR name, LPWSTR* value) override {
        auto found = values.find(name);
        // A missing header gives E_FAIL and a null string, while a header stored with an empty
        // value gives S_OK and an empty string.
        return giveString(found == values.end() ? std::nullopt : std::optional(found->second), value);
    }
};

struct FakeRequest : FakeUnknown<ICoreWebView2WebResourceRequest> {
    std::u16string uri;
    std::u16string method = u"GET";
    FakeHeaders headers;
    // Counts calls to get_Headers, which lets a test check whether a request was decided without
    // looking at its headers.
    int headerReads = 0;

    HRESULT QueryInterface(REFIID iid, void** out) override {
        return answer(iid, out, {IID_ICoreWebView2WebResourceRequest});
    }
    HRESULT get_Uri(LPWSTR* out) override { return giveString(uri, out); }
    HRESULT get_Method(LPWSTR* out) override { return giveString(method, out); }
    HRESULT get_Headers(ICoreWebView2HttpRequestHeaders** out) override {
        ++headerReads;
        headers.AddRef();
        *out = &headers;
        return S_OK;
    }
};

// One request as the host's handler sees it: the test fills in request and context, raises the
// event, then looks at response. A null response afterwards means the host set none.
struct FakeResourceRequestedArgs : FakeUnknown<ICoreWebView2WebResourceRequestedEventArgs> {
    FakeRequest request;
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT context = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_IMAGE;
    FakeResponse* response = nullptr;  // the response set, holding the reference put_Response took

    HRESULT QueryInterface(REFIID iid, void** out) override {
        return answer(iid, out, {IID_ICoreWebView2WebResourceRequestedEventArgs});
    }
    HRESULT get_Request(ICoreWebView2WebResourceRequest** out) override {
        request.AddRef();
        *out = &request;
        return S_OK;
    }
    HRESULT put_Response(ICoreWebView2WebResourceResponse* set) override {
        // Taken before the old reference is dropped, so setting the same response twice leaves its
        // count balanced.
        set->AddRef();
        if (response) response->Release();
        // The cast is unchecked and holds only for responses made as FakeResponse, as
        // FakeEnvironment does.
        response = static_cast<FakeResponse*>(set);
        return S_OK;
    }
    HRESULT get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* out) override {
        *out = context;
        return S_OK;
    }
};

// ---- Web messages and the guards' event arguments -------------------------------------

struct FakeWebMessageArgs : FakeUnknown<ICoreWebView2WebMessageReceivedEventArgs> {
    // Optional so that a test can also make reading the sender's address fail, by clearing it.
    std::optional<std::u16string> source = u"https://app.kestrune.invalid/index.html";
    std::optional<std::u16string> json;  // nothing: the message cannot be read

    HRESULT QueryInterface(REFIID iid, void** out) override {
        return answer(iid, out, {IID_ICoreWebView2WebMessageReceivedEventArgs});
    }
    HRESULT get_Source(LPWSTR* out) override { return giveString(source, out); }
    HRESULT get_WebMessageAsJson(LPWSTR* out) override { return giveString(json, out); }
};

struct FakeNavigationArgs : FakeUnknown<ICoreWebView2NavigationStartingEventArgs> {
    std::optional<std::u16string> uri;  // nothing: the address cannot be read
    // Empty until the host calls put_Cancel, so a test can tell a navigation left alone from one
    // explicitly set to FALSE.
    std::optional<BOOL> cancel;

    HRESULT QueryInterface(REFIID iid, void** out) override {
        return answer(iid, out, {IID_ICoreWebView2NavigationStartingEventArgs});
    }
    HRESULT get_Uri(LPWSTR* out) override { return giveString(uri, out); }
    HRESULT put_Cancel(BOOL value) override {
        cancel = value;
        return S_OK;
    }
};

struct FakeNewWindowArgs : FakeUnknown<ICoreWebView2NewWindowRequestedEventArgs> {
    std::optional<BOOL> handled;

    HRESULT QueryInterface(REFIID iid, void** out) override {
        return answer(iid, out, {IID_ICoreWebView2NewWindowRequestedEventArgs});
    }
    HRESULT put_Handled(BOOL value) override {
        handled = value;
        return S_OK;
    }
};

struct FakePermissionArgs : FakeUnknown<ICoreWebView2PermissionRequestedEventArgs> {
    // Empty means the host made no decision, which differs from setting the default state
    // explicitly.
    std::optional<COREWEBVIEW2_PERMISSION_STATE> state;

    HRESULT QueryInterface(REFIID iid, void** out) override {
        return answer(iid, out, {IID_ICoreWebView2PermissionRequestedEventArgs});
    }
    HRESULT put_State(COREWEBVIEW2_PERMISSION_STATE value) override {
        state = value;
        return S_OK;
    }
};

struct FakeDownloadArgs : FakeUnknown<ICoreWebView2DownloadStartingEventArgs> {
    // Kept apart from handled because the two are set by separate calls; a test can check that a
    // download was both cancelled and marked handled.
    std::optional<BOOL> cancel;
    std::optional<BOOL> handled;

    HRESULT QueryInterface(REFIID iid, void** out) override {
        return answer(iid, out, {IID_ICoreWebView2DownloadStartingEventArgs});
    }
    HRESULT put_Cancel(BOOL value) override {
        cancel = value;
        return S_OK;
    }
    HRESULT put_Handled(BOOL value) override {
        handled = value;
        return S_OK;
    }
};

struct FakeKeyArgs : FakeUnknown<ICoreWebView2AcceleratorKeyPressedEventArgs> {
    COREWEBVIEW2_KEY_EVENT_KIND kind = COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN;
    UINT key = 0;
    std::optional<BOOL> handled;

    // The parameters share the members' names; in the initializer list the outer name is the
    // member and the inner one the parameter.
    FakeKeyArgs(COREWEBVIEW2_KEY_EVENT_KIND kind, UINT key) : kind(kind), key(key) {}
    HRESULT QueryInterface(REFIID iid, void** out) override {
        return answer(iid, out, {IID_ICoreWebView2AcceleratorKeyPressedEventArgs});
    }
    HRESULT get_KeyEventKind(COREWEBVIEW2_KEY_EVENT_KIND* out) override {
        *out = kind;
        return S_OK;
    }
    HRESULT get_VirtualKey(UINT* out) override {
        *out = key;
        return S_OK;
    }
    HRESULT put_Handled(BOOL value) override {
        handled = value;
        return S_OK;
    }
};

// Adds no values of its own, so a test uses it just to raise the event.
struct FakeProcessFailedArgs : FakeUnknown<ICoreWebView2ProcessFailedEventArgs> {
    HRESULT QueryInterface(REFIID iid, void** out) override {
        return answer(iid, out, {IID_ICoreWebView2ProcessFailedEventArgs});
    }
};

}  // namespace quorva::test
