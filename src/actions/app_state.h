// The one process-wide record of the host. Only the UI thread touches it.
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "actions/window_messages.h"
#include "document/document_record.h"
#include "document/document_watcher.h"
#include "document/navigation_history.h"
#include "platform/window.h"
#include "resources/image_budget.h"
#include "settings/settings_writer.h"

struct ICoreWebView2Environment;
struct ICoreWebView2Controller;
struct ICoreWebView2;

namespace quorva {

namespace platform { struct Library; }

struct AppState {
    platform::Window* window = nullptr;
    platform::Library* loaderModule = nullptr;
    ICoreWebView2Environment* environment = nullptr;  // each owns one reference
    ICoreWebView2Controller* controller = nullptr;
    ICoreWebView2* webView = nullptr;
    std::u16string appDir;
    std::u16string assetsDir;
    std::u16string dataDir;
    std::u16string webViewDataDir;
    std::u16string settingsPath;
    std::u16string startupPath;
    std::u16string assetsRoot;
    nlohmann::json settings = nlohmann::json::object();
    nlohmann::json recent = nlohmann::json::array();
    NavigationHistory history;
    DocumentRecord emptyDocument;
    std::uint64_t snapshotCounter = 0;
    // Spent by the shown local document's images; new with every document the page is given.
    ImageBudget imageBudget;
    std::uint64_t watchGeneration = 0;
    std::uint64_t pendingReloadGeneration = 0;
    DocumentWatcher watcher{WM_APP_DOCUMENT_CHANGED};
    SettingsWriter settingsWriter;
    platform::WindowPlacement savedPlacement;
    bool fullScreen = false;
    bool pageReady = false;
    bool closing = false;

    AppState() = default;
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;
    ~AppState();
};

extern AppState app;

// Releases webView, controller and environment, in that order, and forgets them.
void releaseWebView();

// The record of the history's current entry, or `emptyDocument` when there is none.
DocumentRecord& currentDocument();
// A settings member read as a JSON boolean; anything else gives the default.
bool boolSetting(const char* name, bool defaultValue);
// Whether the current document is watched and reloaded when it changes.
bool autoReloadActive();

}  // namespace quorva
