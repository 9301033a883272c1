// The WebView2 interfaces the host uses, declared from the vendor's public API reference:
// the vendor's names, method signatures, enumeration values and interface IDs. Only the
// methods the host calls are declared, in the vendor's order, and a numbered version
// derives from the previous one declared here, skipping the vendor's versions in between.
// A Windows build uses the vendor's own header instead; on Linux the browser loader
// implements these over Chromium.
#pragma once
#include "platform/com.h"

#ifdef _WIN32
#include <WebView2.h>

using CreateCoreWebView2EnvironmentWithOptionsFunction =
    decltype(&::CreateCoreWebView2EnvironmentWithOptions);
#else

// The handler interfaces below take pointers to these types before they are defined.
// ICoreWebView2EnvironmentOptions is only named, which is enough for passing a pointer to the
// loader function.
struct ICoreWebView2;
struct ICoreWebView2Controller;
struct ICoreWebView2Environment;
struct ICoreWebView2EnvironmentOptions;
struct ICoreWebView2Settings;
struct ICoreWebView2WebResourceRequest;
struct ICoreWebView2WebResourceResponse;
struct ICoreWebView2HttpRequestHeaders;
struct ICoreWebView2ObjectCollectionView;
struct ICoreWebView2WebResourceRequestedEventArgs;
struct ICoreWebView2WebMessageReceivedEventArgs;
struct ICoreWebView2NavigationStartingEventArgs;
struct ICoreWebView2NewWindowRequestedEventArgs;
struct ICoreWebView2PermissionRequestedEventArgs;
struct ICoreWebView2DownloadStartingEventArgs;
struct ICoreWebView2AcceleratorKeyPressedEventArgs;
struct ICoreWebView2ProcessFailedEventArgs;

// ---- Enumerations -------------------------------------------------------------------

enum COREWEBVIEW2_WEB_RESOURCE_CONTEXT {
    // These numbers cross the interface as plain integers, so both sides must agree on them. ALL
    // is the value for a filter that should match requests of every kind.
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL = 0,
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT = 1,
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT_STYLESHEET = 2,
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT_IMAGE = 3,
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT_MEDIA = 4,
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT_FONT = 5,
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT_SCRIPT = 6,
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT_XML_HTTP_REQUEST = 7,
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT_FETCH = 8,
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT_TEXT_TRACK = 9,
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT_EVENT_SOURCE = 10,
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT_WEBSOCKET = 11,
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT_MANIFEST = 12,
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT_SIGNED_EXCHANGE = 13,
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT_PING = 14,
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT_CSP_VIOLATION_REPORT = 15,
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT_OTHER = 16,
};

// DEFAULT leaves the decision to the browser, which may ask the user; a handler that wants no
// prompt has to choose ALLOW or DENY.
enum COREWEBVIEW2_PERMISSION_STATE {
    COREWEBVIEW2_PERMISSION_STATE_DEFAULT = 0,
    COREWEBVIEW2_PERMISSION_STATE_ALLOW = 1,
    COREWEBVIEW2_PERMISSION_STATE_DENY = 2,
};

// The SYSTEM kinds are for keys pressed together with Alt, as WM_SYSKEYDOWN is on Windows. A
// shortcut check that looks only at KEY_DOWN therefore misses Alt combinations.
enum COREWEBVIEW2_KEY_EVENT_KIND {
    COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN = 0,
    COREWEBVIEW2_KEY_EVENT_KIND_KEY_UP = 1,
    COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_DOWN = 2,
    COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_UP = 3,
};

// NEXT and PREVIOUS correspond to arriving by Tab and Shift+Tab, so focus enters at the first or
// last element of the page.
enum COREWEBVIEW2_MOVE_FOCUS_REASON {
    COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC = 0,
    COREWEBVIEW2_MOVE_FOCUS_REASON_NEXT = 1,
    COREWEBVIEW2_MOVE_FOCUS_REASON_PREVIOUS = 2,
};

// BROWSER opens the print preview inside the web view, SYSTEM the operating system's print dialog.
enum COREWEBVIEW2_PRINT_DIALOG_KIND {
    COREWEBVIEW2_PRINT_DIALOG_KIND_BROWSER = 0,
    COREWEBVIEW2_PRINT_DIALOG_KIND_SYSTEM = 1,
};

// ---- Handler interfaces: IUnknown plus Invoke ---------------------------------------

inline constexpr IID IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler = {
    0x4E8A3389, 0xC9D8, 0x4BD2, {0xB6, 0xB5, 0x12, 0x4F, 0xEE, 0x6C, 0xC1, 0x4D}};
// Creation is asynchronous: the environment arrives here, not from the loader call. Check
// errorCode before using the pointer, and take a reference with AddRef to keep it after Invoke
// returns.
struct ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler : IUnknown {
    virtual HRESULT Invoke(HRESULT errorCode, ICoreWebView2Environment* createdEnvironment) = 0;
};

// Nothing in the type system ties an IID to its struct; they match by name only. QueryInterface
// compares the IID, so pairing the wrong one with a struct would hand out a pointer whose methods
// do not fit.
inline constexpr IID IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler = {
    0x6C4819F3, 0xC9B7, 0x4260, {0x81, 0x27, 0xC9, 0xF5, 0xBD, 0xE7, 0xF6, 0x8C}};
// The second start-up step, after the environment: the controller received here gives access to
// the web view through get_CoreWebView2.
struct ICoreWebView2CreateCoreWebView2ControllerCompletedHandler : IUnknown {
    virtual HRESULT Invoke(HRESULT errorCode, ICoreWebView2Controller* createdController) = 0;
};

inline constexpr IID IID_ICoreWebView2WebResourceRequestedEventHandler = {
    0xAB00B74C, 0x15F1, 0x4646, {0x80, 0xE8, 0xE7, 0x63, 0x41, 0xD2, 0x5D, 0x71}};
// Runs only for requests that match a filter set with AddWebResourceRequestedFilter.
struct ICoreWebView2WebResourceRequestedEventHandler : IUnknown {
    virtual HRESULT Invoke(ICoreWebView2* sender,
                           ICoreWebView2WebResourceRequestedEventArgs* args) = 0;
};

inline constexpr IID IID_ICoreWebView2WebMessageReceivedEventHandler = {
    0x57213F19, 0x00E6, 0x49FA, {0x8E, 0x07, 0x89, 0x8E, 0xA0, 0x1E, 0xCB, 0xD2}};
struct ICoreWebView2WebMessageReceivedEventHandler : IUnknown {
    virtual HRESULT Invoke(ICoreWebView2* sender,
                           ICoreWebView2WebMessageReceivedEventArgs* args) = 0;
};

inline constexpr IID IID_ICoreWebView2NavigationStartingEventHandler = {
    0x9ADBE429, 0xF36D, 0x432B, {0x9D, 0xDC, 0xF8, 0x88, 0x1F, 0xBD, 0x76, 0xE3}};
// Serves both add_NavigationStarting and add_FrameNavigationStarting, so one handler object can
// apply the same rule to the page and its frames.
struct ICoreWebView2NavigationStartingEventHandler : IUnknown {
    virtual HRESULT Invoke(ICoreWebView2* sender,
                           ICoreWebView2NavigationStartingEventArgs* args) = 0;
};

inline constexpr IID IID_ICoreWebView2NewWindowRequestedEventHandler = {
    0xD4C185FE, 0xC81C, 0x4989, {0x97, 0xAF, 0x2D, 0x3F, 0xA7, 0xAB, 0x56, 0x51}};
struct ICoreWebView2NewWindowRequestedEventHandler : IUnknown {
    virtual HRESULT Invoke(ICoreWebView2* sender,
                           ICoreWebView2NewWindowRequestedEventArgs* args) = 0;
};

inline constexpr IID IID_ICoreWebView2PermissionRequestedEventHandler = {
    0x15E1C6A3, 0xC72A, 0x4DF3, {0x91, 0xD7, 0xD0, 0x97, 0xFB, 0xEC, 0x6B, 0xFD}};
struct ICoreWebView2PermissionRequestedEventHandler : IUnknown {
    virtual HRESULT Invoke(ICoreWebView2* sender,
                           ICoreWebView2PermissionRequestedEventArgs* args) = 0;
};

inline constexpr IID IID_ICoreWebView2DownloadStartingEventHandler = {
    0xEFEDC989, 0xC396, 0x41CA, {0x83, 0xF7, 0x07, 0xF8, 0x45, 0xA5, 0x57, 0x24}};
struct ICoreWebView2DownloadStartingEventHandler : IUnknown {
    virtual HRESULT Invoke(ICoreWebView2* sender, ICoreWebView2DownloadStartingEventArgs* args) = 0;
};

inline constexpr IID IID_ICoreWebView2AcceleratorKeyPressedEventHandler = {
    0xB29C7E28, 0xFA79, 0x41A8, {0x8E, 0x44, 0x65, 0x81, 0x1C, 0x76, 0xDC, 0xB2}};
// The sender is the controller, not the web view as in the other events, because the event is
// registered on the controller.
struct ICoreWebView2AcceleratorKeyPressedEventHandler : IUnknown {
    virtual HRESULT Invoke(ICoreWebView2Controller* sender,
                           ICoreWebView2AcceleratorKeyPressedEventArgs* args) = 0;
};

inline constexpr IID IID_ICoreWebView2ProcessFailedEventHandler = {
    0x79E0AEA4, 0x990B, 0x42D9, {0xAA, 0x1D, 0x0F, 0xCC, 0x2E, 0x5B, 0xC7, 0xF1}};
struct ICoreWebView2ProcessFailedEventHandler : IUnknown {
    virtual HRESULT Invoke(ICoreWebView2* sender, ICoreWebView2ProcessFailedEventArgs* args) = 0;
};

inline constexpr IID IID_ICoreWebView2TrySuspendCompletedHandler = {
    0x00F206A7, 0x9D17, 0x4605, {0x91, 0xF6, 0x4E, 0x8E, 0x4D, 0xE1, 0x92, 0xE3}};
// Carries two answers: errorCode for the call itself and isSuccessful for whether the page was
// suspended. A success code with FALSE means that the page is still running.
struct ICoreWebView2TrySuspendCompletedHandler : IUnknown {
    virtual HRESULT Invoke(HRESULT errorCode, BOOL isSuccessful) = 0;
};

inline constexpr IID IID_ICoreWebView2ExecuteScriptCompletedHandler = {
    0x49511172, 0xCC67, 0x4BCA, {0x99, 0x23, 0x13, 0x71, 0x12, 0xF4, 0xC4, 0xCC}};
// The result is JSON text, not the bare value: a script that yields the string hi delivers it with
// its quotation marks, and one that yields undefined delivers null.
struct ICoreWebView2ExecuteScriptCompletedHandler : IUnknown {
    virtual HRESULT Invoke(HRESULT errorCode, LPCWSTR resultObjectAsJson) = 0;
};

// ---- Environment, controller, web view ----------------------------------------------

inline constexpr IID IID_ICoreWebView2Environment = {
    0xB96D755E, 0x0319, 0x4E92, {0xA2, 0x96, 0x23, 0x43, 0x6F, 0x46, 0xA1, 0xFC}};
// Callers reach a virtual method by its position, so the order of declarations here is part of the
// binary contract. Inserting or reordering methods in any of these interfaces requires the
// implementation to be rebuilt with the same declarations.
struct ICoreWebView2Environment : IUnknown {
    virtual HRESULT CreateCoreWebView2Controller(
        HWND parentWindow, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) = 0;
    // The headers are passed as one string, with a line break between one "Name: value" pair and
    // the next. The response comes back with a reference that the caller must release after
    // handing it to put_Response.
    virtual HRESULT CreateWebResourceResponse(IStream* content, int statusCode,
                                              LPCWSTR reasonPhrase, LPCWSTR headers,
                                              ICoreWebView2WebResourceResponse** response) = 0;
};

inline constexpr IID IID_ICoreWebView2Controller = {
    0x4D00C0D1, 0x9434, 0x4EB6, {0x80, 0x78, 0x86, 0x97, 0xA5, 0x60, 0x33, 0x4F}};
struct ICoreWebView2Controller : IUnknown {
    virtual HRESULT put_IsVisible(BOOL isVisible) = 0;
    // A RECT holds edges, not a size: a view of 800 by 600 placed 40 pixels below the top of the
    // parent's client area is {0, 40, 800, 640}.
    virtual HRESULT put_Bounds(RECT bounds) = 0;
    virtual HRESULT MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) = 0;
    virtual HRESULT add_AcceleratorKeyPressed(
        ICoreWebView2AcceleratorKeyPressedEventHandler* eventHandler,
        EventRegistrationToken* token) = 0;
    // Shuts the web view down without waiting for the last reference to go; the references still
    // held must be released as usual.
    virtual HRESULT Close() = 0;
    // The caller owns a reference to the returned interface and has to release it, as COM requires
    // for interface pointers handed out this way.
    virtual HRESULT get_CoreWebView2(ICoreWebView2** coreWebView2) = 0;
};

inline constexpr IID IID_ICoreWebView2 = {
    0x76ECEACB, 0x0462, 0x4D94, {0xAC, 0x83, 0x42, 0x3A, 0x67, 0x93, 0x77, 0x5E}};
struct ICoreWebView2 : IUnknown {
    virtual HRESULT get_Settings(ICoreWebView2Settings** settings) = 0;
    // The string is allocated for the caller, who frees it with CoTaskMemFree. The same holds for
    // the other LPWSTR* results in these interfaces.
    virtual HRESULT get_Source(LPWSTR* uri) = 0;
    // Returns before the page has loaded; a success code says only that the navigation was begun,
    // and a NavigationStarting handler can still cancel it.
    virtual HRESULT Navigate(LPCWSTR uri) = 0;
    // The event source takes its own reference to the handler, so the caller may release its
    // pointer after registering. The token identifies this registration.
    virtual HRESULT add_NavigationStarting(
        ICoreWebView2NavigationStartingEventHandler* eventHandler,
        EventRegistrationToken* token) = 0;
    // Reports navigations inside frames, which add_NavigationStarting does not; a rule for all
    // navigations needs both registrations.
    virtual HRESULT add_FrameNavigationStarting(
        ICoreWebView2NavigationStartingEventHandler* eventHandler,
        EventRegistrationToken* token) = 0;
    virtual HRESULT add_PermissionRequested(
        ICoreWebView2PermissionRequestedEventHandler* eventHandler,
        EventRegistrationToken* token) = 0;
    virtual HRESULT add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* eventHandler,
                                      EventRegistrationToken* token) = 0;
    // Runs asynchronously, with the outcome going to the handler; a null handler is allowed when
    // the result is of no interest.
    virtual HRESULT ExecuteScript(LPCWSTR javaScript,
                                  ICoreWebView2ExecuteScriptCompletedHandler* handler) = 0;
    // The text must be valid JSON, so a plain string needs its quotation marks and escapes. The
    // page receives the parsed value as the data of a message event.
    virtual HRESULT PostWebMessageAsJson(LPCWSTR webMessageAsJson) = 0;
    virtual HRESULT add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* handler,
                                           EventRegistrationToken* token) = 0;
    virtual HRESULT add_NewWindowRequested(
        ICoreWebView2NewWindowRequestedEventHandler* eventHandler,
        EventRegistrationToken* token) = 0;
    // Registering the handler is not enough: no event is raised until
    // AddWebResourceRequestedFilter names the addresses and kinds of request wanted.
    virtual HRESULT add_WebResourceRequested(
        ICoreWebView2WebResourceRequestedEventHandler* eventHandler,
        EventRegistrationToken* token) = 0;
    // The address may contain wildcards, with * for any run of characters and ? for a single one.
    virtual HRESULT AddWebResourceRequestedFilter(
        LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT resourceContext) = 0;
};

// An older runtime may lack a later version: each is asked for before its feature is used.
inline constexpr IID IID_ICoreWebView2_3 = {
    0xA0D6DF20, 0x3B92, 0x416D, {0xAA, 0x0C, 0x43, 0x7A, 0x9C, 0x72, 0x78, 0x57}};
// Get this pointer from QueryInterface with its IID. A plain cast would compile, but on a runtime
// without this version it would call methods that the object does not have.
struct ICoreWebView2_3 : ICoreWebView2 {
    // The controller must be invisible first, through put_IsVisible(FALSE), or the attempt fails.
    // Making it visible again resumes the page, as Resume does.
    virtual HRESULT TrySuspend(ICoreWebView2TrySuspendCompletedHandler* handler) = 0;
    virtual HRESULT Resume() = 0;
};

inline constexpr IID IID_ICoreWebView2_4 = {
    0x20D02D59, 0x6DF2, 0x42DC, {0xBD, 0x06, 0xF9, 0x8A, 0x69, 0x4B, 0x13, 0x02}};
// Derives from ICoreWebView2_3, so its new method is placed after TrySuspend and Resume and one
// pointer serves them all.
struct ICoreWebView2_4 : ICoreWebView2_3 {
    virtual HRESULT add_DownloadStarting(ICoreWebView2DownloadStartingEventHandler* eventHandler,
                                         EventRegistrationToken* token) = 0;
};

inline constexpr IID IID_ICoreWebView2_16 = {
    0x0EB34DC9, 0x9F91, 0x41E1, {0x86, 0x39, 0x95, 0xCD, 0x59, 0x43, 0x90, 0x6B}};
// Through its bases this pointer also offers suspension and the download event, but holding an
// older version says nothing about whether ShowPrintUI is available.
struct ICoreWebView2_16 : ICoreWebView2_4 {
    virtual HRESULT ShowPrintUI(COREWEBVIEW2_PRINT_DIALOG_KIND printDialogKind) = 0;
};

inline constexpr IID IID_ICoreWebView2Settings = {
    0xE562E4F0, 0xD7FA, 0x43AC, {0x8D, 0x71, 0xC0, 0x51, 0x50, 0x49, 0x9F, 0x00}};
// A changed setting takes effect with a later navigation, not on the page already loaded, so set
// these before the first Navigate.
struct ICoreWebView2Settings : IUnknown {
    virtual HRESULT put_IsWebMessageEnabled(BOOL isWebMessageEnabled) = 0;
    // FALSE suppresses the browser's own alert, confirm and prompt boxes.
    virtual HRESULT put_AreDefaultScriptDialogsEnabled(BOOL areDefaultScriptDialogsEnabled) = 0;
    virtual HRESULT put_IsStatusBarEnabled(BOOL isStatusBarEnabled) = 0;
    virtual HRESULT put_AreDevToolsEnabled(BOOL areDevToolsEnabled) = 0;
    virtual HRESULT put_AreDefaultContextMenusEnabled(BOOL enabled) = 0;
    virtual HRESULT put_AreHostObjectsAllowed(BOOL allowed) = 0;
    virtual HRESULT put_IsBuiltInErrorPageEnabled(BOOL enabled) = 0;
};

inline constexpr IID IID_ICoreWebView2Settings3 = {
    0xFDB5AB74, 0xAF33, 0x4854, {0x84, 0xF0, 0x0A, 0x63, 0x1D, 0xEB, 0x5E, 0xBA}};
// Ask the settings object for this with QueryInterface, as for the numbered web view versions;
// get_Settings returns the base interface.
struct ICoreWebView2Settings3 : ICoreWebView2Settings {
    // FALSE turns off browser shortcuts such as Ctrl+F, Ctrl+P and F5, while editing keys such as
    // Ctrl+C keep working. AcceleratorKeyPressed is still raised for the disabled ones.
    virtual HRESULT put_AreBrowserAcceleratorKeysEnabled(BOOL areBrowserAcceleratorKeysEnabled) = 0;
};

// ---- Web resource requests ------------------------------------------------------------

inline constexpr IID IID_ICoreWebView2WebResourceRequestedEventArgs = {
    0x453E667F, 0x12C7, 0x49D4, {0xBE, 0x6D, 0xDD, 0xBE, 0x79, 0x56, 0xF5, 0x7A}};
struct ICoreWebView2WebResourceRequestedEventArgs : IUnknown {
    virtual HRESULT get_Request(ICoreWebView2WebResourceRequest** request) = 0;
    // The response replaces the network's answer. If the handler sets none, the request goes on as
    // it would have without the event.
    virtual HRESULT put_Response(ICoreWebView2WebResourceResponse* response) = 0;
    virtual HRESULT get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* context) = 0;
};

inline constexpr IID IID_ICoreWebView2WebResourceRequest = {
    0x97055CD4, 0x512C, 0x4264, {0x8B, 0x5F, 0xE3, 0xF4, 0x46, 0xCE, 0xA6, 0xA5}};
struct ICoreWebView2WebResourceRequest : IUnknown {
    virtual HRESULT get_Uri(LPWSTR* uri) = 0;
    virtual HRESULT get_Method(LPWSTR* method) = 0;
    virtual HRESULT get_Headers(ICoreWebView2HttpRequestHeaders** headers) = 0;
};

inline constexpr IID IID_ICoreWebView2HttpRequestHeaders = {
    0xE86CAC0E, 0x5523, 0x465C, {0xB5, 0x36, 0x8F, 0xB9, 0xFC, 0x8C, 0x8C, 0x60}};
struct ICoreWebView2HttpRequestHeaders : IUnknown {
    virtual HRESULT GetHeader(LPCWSTR name, LPWSTR* value) = 0;
};

// Made by the environment's CreateWebResourceResponse and handed back through
// put_Response; the host calls nothing on it.
inline constexpr IID IID_ICoreWebView2WebResourceResponse = {
    0xAAFCC94F, 0xFA27, 0x48FD, {0x97, 0xDF, 0x83, 0x0E, 0xF7, 0x5A, 0xAE, 0xC9}};
struct ICoreWebView2WebResourceResponse : IUnknown {};

// ---- Web messages -------------------------------------------------------------------

inline constexpr IID IID_ICoreWebView2WebMessageReceivedEventArgs = {
    0x0F99A40C, 0xE962, 0x4207, {0x9E, 0x92, 0xE3, 0xD5, 0x42, 0xEF, 0xF8, 0x49}};
struct ICoreWebView2WebMessageReceivedEventArgs : IUnknown {
    // The address of the document that posted the message. Since a web view can navigate, this
    // tells a handler which page is speaking before it acts on the content.
    virtual HRESULT get_Source(LPWSTR* source) = 0;
    // Gives the message as JSON whatever the page posted: an object arrives serialised, and the
    // string hi arrives with its quotation marks.
    virtual HRESULT get_WebMessageAsJson(LPWSTR* webMessageAsJson) = 0;
};

inline constexpr IID IID_ICoreWebView2WebMessageReceivedEventArgs2 = {
    0x06FC7AB7, 0xC90C, 0x4297, {0x93, 0x89, 0x33, 0xCA, 0x01, 0xCF, 0x6D, 0x5E}};
// Reached by QueryInterface from the event's arguments. It carries objects that JSON cannot
// express, such as files the page passes along with a message.
struct ICoreWebView2WebMessageReceivedEventArgs2 : ICoreWebView2WebMessageReceivedEventArgs {
    virtual HRESULT get_AdditionalObjects(ICoreWebView2ObjectCollectionView** value) = 0;
};

inline constexpr IID IID_ICoreWebView2ObjectCollectionView = {
    0x0F36FD87, 0x4F69, 0x4415, {0x98, 0xDA, 0x88, 0x8F, 0x89, 0xFB, 0x9A, 0x33}};
struct ICoreWebView2ObjectCollectionView : IUnknown {
    virtual HRESULT get_Count(UINT32* value) = 0;
    // Valid indexes run from 0 to the count less one. An element comes back as plain IUnknown, so
    // QueryInterface for ICoreWebView2File decides whether it is a file.
    virtual HRESULT GetValueAtIndex(UINT32 index, IUnknown** value) = 0;
};

inline constexpr IID IID_ICoreWebView2File = {
    0xF2C19559, 0x6BC1, 0x4583, {0xA7, 0x57, 0x90, 0x02, 0x1B, 0xE9, 0xAF, 0xEC}};
struct ICoreWebView2File : IUnknown {
    // The path on disk of the file object the page passed, which script in the page cannot read
    // itself.
    virtual HRESULT get_Path(LPWSTR* path) = 0;
};

// ---- Event arguments of the guards --------------------------------------------------

inline constexpr IID IID_ICoreWebView2NavigationStartingEventArgs = {
    0x5B495469, 0xE119, 0x438A, {0x9B, 0x18, 0x76, 0x04, 0xF2, 0x5F, 0x2E, 0x49}};
struct ICoreWebView2NavigationStartingEventArgs : IUnknown {
    virtual HRESULT get_Uri(LPWSTR* uri) = 0;
    // TRUE stops the navigation and leaves the current document in place; it has to be set while
    // the handler runs.
    virtual HRESULT put_Cancel(BOOL cancel) = 0;
};

inline constexpr IID IID_ICoreWebView2NewWindowRequestedEventArgs = {
    0x34ACB11C, 0xFC37, 0x4418, {0x91, 0x32, 0xF9, 0xC2, 0x1D, 0x1E, 0xAF, 0xB9}};
struct ICoreWebView2NewWindowRequestedEventArgs : IUnknown {
    // TRUE tells the browser that the host has dealt with the request, so it opens no window of
    // its own; left FALSE, the popup appears.
    virtual HRESULT put_Handled(BOOL handled) = 0;
};

inline constexpr IID IID_ICoreWebView2PermissionRequestedEventArgs = {
    0x973AE2EF, 0xFF18, 0x4894, {0x8F, 0xB2, 0x3C, 0x75, 0x8F, 0x04, 0x68, 0x10}};
struct ICoreWebView2PermissionRequestedEventArgs : IUnknown {
    virtual HRESULT put_State(COREWEBVIEW2_PERMISSION_STATE state) = 0;
};

inline constexpr IID IID_ICoreWebView2DownloadStartingEventArgs = {
    0xE99BBE21, 0x43E9, 0x4544, {0xA7, 0x32, 0x28, 0x27, 0x64, 0xEA, 0xFA, 0x60}};
// The two switches are independent: Cancel ends the download, while Handled only hides the
// browser's download display. Setting Handled alone lets the file be saved without that display.
struct ICoreWebView2DownloadStartingEventArgs : IUnknown {
    virtual HRESULT put_Cancel(BOOL cancel) = 0;
    virtual HRESULT put_Handled(BOOL handled) = 0;
};

inline constexpr IID IID_ICoreWebView2AcceleratorKeyPressedEventArgs = {
    0x9F760F8A, 0xFB79, 0x42BE, {0x99, 0x90, 0x7B, 0x56, 0x90, 0x0F, 0xA9, 0xC7}};
struct ICoreWebView2AcceleratorKeyPressedEventArgs : IUnknown {
    virtual HRESULT get_KeyEventKind(COREWEBVIEW2_KEY_EVENT_KIND* keyEventKind) = 0;
    // The code names the key alone, for example 0x50 for P whether or not Shift is down; the state
    // of Ctrl, Shift and Alt is not part of it.
    virtual HRESULT get_VirtualKey(UINT* virtualKey) = 0;
    virtual HRESULT put_Handled(BOOL handled) = 0;
};

// Whatever the kind of failure, the host reacts the same way and reads nothing from it.
inline constexpr IID IID_ICoreWebView2ProcessFailedEventArgs = {
    0x8155A9A4, 0x1474, 0x4A86, {0x8C, 0xAE, 0x15, 0x1B, 0x0F, 0xA6, 0xB8, 0xCA}};
struct ICoreWebView2ProcessFailedEventArgs : IUnknown {};

// ---- The loader ---------------------------------------------------------------------

// The export "CreateCoreWebView2EnvironmentWithOptions" of the loader library. A null
// browser folder means the installed runtime; null options mean the defaults.
using CreateCoreWebView2EnvironmentWithOptionsFunction = HRESULT (*)(
    LPCWSTR browserExecutableFolder, LPCWSTR userDataFolder,
    ICoreWebView2EnvironmentOptions* environmentOptions,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* environmentCreatedHandler);
#endif
