// How the main window looks: full screen and the settings that reach the native side.
#pragma once

namespace quorva {

// Framed <-> borderless over the whole nearest monitor (taskbar included).
void toggleFullScreen();

// Title-bar theme from `darkMode`; starts or stops the change watcher from `autoReload`.
void applySettings();

}  // namespace quorva
