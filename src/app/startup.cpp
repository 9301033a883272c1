/*
 * Starts the application, runs its message loop and cleans up after it. The folders are decided
 * first, because the settings path, the loader path and the browser profile are built from them;
 * the settings are loaded before the window exists and applied before it is shown. Failures before
 * the loop end the run with exit code 1, except missing assets, which are reported once there is a
 * window to own the message.
 */
#include "app/startup.h"

#include "actions/app_state.h"
#include "actions/presentation.h"
#include "actions/settings_store.h"
#include "app/bootstrap.h"
#include "app/window_proc.h"
#include "document/paths.h"
#include "platform/files.h"
#include "platform/library.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/termination.h"

namespace quorva {

using namespace platform;

namespace {

constexpr char16_t CAPTION[] = u"Kestrune";
constexpr char16_t M1_UNSUPPORTED_LOCATION[] =
    u"Kestrune 本体は Windows のローカルフォルダーに展開してください。\nWSL 内の文書は、その場所から開けます。";
constexpr char16_t M2_NO_DATA_FOLDER[] =
    u"設定フォルダーを作成できません。書き込み可能な場所に展開してください。";
constexpr char16_t M3_NO_ASSETS[] =
    u"assets フォルダーが見つかりません。ZIP をすべて展開してから起動してください。";

constexpr char16_t WINDOW_CLASS[] = u"Kestrune.MainWindow";
// The red value sits in the low byte: F7 is 247, F6 is 246 and F2 is 242.
constexpr std::uint32_t BACKGROUND = 0x00F2F6F7;  // RGB(247, 246, 242)
constexpr int WINDOW_WIDTH = 1260;
constexpr int WINDOW_HEIGHT = 860;

// Ends a refused start: shows the reason, undoes initializeUi and returns the exit code that the
// caller passes on.
int refuse(const char16_t* text, unsigned icon) {
    messageBox(nullptr, text, CAPTION, icon);
    uninitializeUi();
    return 1;
}

bool isLocalDrive(const std::u16string& path) {
    return classifyPath(path).kind == PathKind::LocalDrive;
}

// Steps 5 to 15 of start-up: the application's own folders. Returns 0 when they are all
// decided, otherwise the refusal's exit code (its message already shown).
int decideFolders() {
    app.appDir = parentDirectory(moduleFileName());
    if (!isLocalDrive(app.appDir)) return refuse(M1_UNSUPPORTED_LOCATION, MB_ICONINFORMATION);
    // Checked again on the resolved path, since a folder with a local name can lead elsewhere
    // through a link. The paths built below start from the resolved one.
    std::u16string appFinal = finalPath(app.appDir);
    if (!isLocalDrive(appFinal)) return refuse(M1_UNSUPPORTED_LOCATION, MB_ICONINFORMATION);
    app.appDir = appFinal;

    app.assetsDir = app.appDir + u"\\assets";
    app.assetsRoot = finalPath(app.assetsDir);
    // Only a WSL location is refused here. An empty root passes, and wWinMain reports the missing
    // assets later.
    if (classifyPath(app.assetsRoot).kind == PathKind::Wsl)
        return refuse(M1_UNSUPPORTED_LOCATION, MB_ICONINFORMATION);
    if (!app.assetsRoot.empty()) app.assetsDir = app.assetsRoot;

    // The data folder is the first of these that can be had: "data" beside the program if
    // portable.txt exists, the user's local application data, then "data" beside the program even
    // without that file.
    if (fileAttributes(app.appDir + u"\\portable.txt") != INVALID_FILE_ATTRIBUTES)
        app.dataDir = ensureDirectory(app.appDir + u"\\data");
    if (app.dataDir.empty()) {
        std::u16string localAppData;
        if (localAppDataFolder(localAppData)) app.dataDir = ensureDirectory(localAppData + u"\\Quorvane");
    }
    if (app.dataDir.empty()) app.dataDir = ensureDirectory(app.appDir + u"\\data");
    if (app.dataDir.empty()) return refuse(M2_NO_DATA_FOLDER, MB_ICONERROR);

    app.webViewDataDir = ensureDirectory(app.dataDir + u"\\WebView2");
    if (app.webViewDataDir.empty()) return refuse(M1_UNSUPPORTED_LOCATION, MB_ICONINFORMATION);
    return 0;
}

void tearDown() {
    app.watcher.stop();
    // The web view is released before the loader library is unloaded, and the UI is shut down
    // last.
    releaseWebView();
    if (app.loaderModule) {
        freeLibrary(app.loaderModule);
        app.loaderModule = nullptr;
    }
    uninitializeUi();
}

}  // namespace

// Returns the resolved path of an existing or newly created folder, or an empty string on refusal.
// Both the path as given and the path it resolves to must lie on a local drive, so a link to
// another place is not accepted.
std::u16string ensureDirectory(const std::u16string& path) {
    if (!isLocalDrive(path)) return {};
    std::u16string existing = finalPath(path);
    if (!existing.empty()) return isLocalDrive(existing) ? existing : std::u16string();
    // Something there that cannot be opened is not ours to replace.
    if (fileAttributes(toExtendedPath(path)) != INVALID_FILE_ATTRIBUTES) return {};
    // The parent must already resolve to a local drive; only the last level is created.
    if (!isLocalDrive(finalPath(parentDirectory(path)))) return {};
    if (!createDirectory(path)) return {};
    // Resolved once more after creation, because callers build further paths on the result.
    std::u16string created = finalPath(path);
    return isLocalDrive(created) ? created : std::u16string();
}

int wWinMain(int showCommand) {
    if (!initializeUi()) return 1;
    // A nonzero code has already shown its message and shut the UI down, so it is returned as it
    // is.
    if (int refused = decideFolders()) return refused;

    app.settingsPath = app.dataDir + u"\\settings.json";
    loadSettings();

    std::vector<std::u16string> arguments = commandLineArguments();
    // The first argument is the program itself; the second is the document to open, and further
    // ones are ignored.
    if (arguments.size() >= 2) app.startupPath = arguments[1];

    if (!registerWindowClass({WINDOW_CLASS, windowProc, BACKGROUND})) {
        uninitializeUi();
        return 1;
    }
    app.window = createWindow(WS_EX_ACCEPTFILES, WINDOW_CLASS, CAPTION,
                              WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                              WINDOW_WIDTH, WINDOW_HEIGHT);
    if (!app.window) {
        uninitializeUi();
        return 1;
    }
    dragAcceptFiles(app.window, true);
    closeOnTermination(app.window);
    // Needs the window for its title bar, and runs before showWindow so that the window first
    // appears in the chosen theme.
    applySettings();
    showWindow(app.window, showCommand);

    if (!app.assetsRoot.empty()) {
        startWebView();
    } else {
        messageBox(app.window, M3_NO_ASSETS, CAPTION, MB_ICONERROR);
        destroyWindow(app.window);
    }

    runMessageLoop();
    // Runs only after the loop has ended, when no more messages are dispatched from here.
    tearDown();
    return 0;
}

}  // namespace quorva
