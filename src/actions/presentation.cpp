/*
 * Switches the window between framed and borderless, and carries the settings over to the title
 * bar and the file watcher. The placement saved on entering full screen is what leaving it
 * restores.
 */
#include "actions/presentation.h"

#include "actions/app_state.h"
#include "actions/window_messages.h"

namespace quorva {

using namespace platform;

void toggleFullScreen() {
    Window* window = app.window;
    if (!app.fullScreen) {
        app.savedPlacement = WindowPlacement{};
        // Read before the style and size change, or the framed position would be lost.
        windowPlacement(window, app.savedPlacement);
        Rect monitor = monitorRect(window);
        setWindowStyle(window, windowStyle(window) & ~WS_OVERLAPPEDWINDOW);
        setWindowPos(window, monitor.left, monitor.top, monitor.width(), monitor.height(),
                     SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
        app.fullScreen = true;
    } else {
        setWindowStyle(window, windowStyle(window) | WS_OVERLAPPEDWINDOW);
        setWindowPlacement(window, app.savedPlacement);
        // Moves and resizes nothing; SWP_FRAMECHANGED has the frame recalculated for the restored
        // style.
        setWindowPos(window, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
        app.fullScreen = false;
    }
}

void applySettings() {
    setDarkTitleBar(app.window, boolSetting("darkMode", false));
    if (autoReloadActive()) {
        // A watcher already running is not restarted by further settings changes.
        if (!app.watcher.running())
            app.watcher.start(app.window, currentDocument().path, app.watchGeneration);
    } else {
        killTimer(app.window, TIMER_RELOAD);
        app.pendingReloadGeneration = 0;
        app.watcher.stop();
    }
}

}  // namespace quorva
