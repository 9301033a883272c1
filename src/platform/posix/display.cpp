// The display: GTK comes up only when the environment names one, so headless runs (CI)
// never touch the toolkit.
#include "platform/posix/display.h"

#include <gtk/gtk.h>

#include <cstdlib>

namespace quorva::platform {

namespace {

struct DisplayState {
    bool named = false;  // DISPLAY or WAYLAND_DISPLAY is set
    bool usable = false;
};

bool variableSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

const DisplayState& displayState() {
    static const DisplayState state = [] {
        DisplayState decided;
        decided.named = variableSet("DISPLAY") || variableSet("WAYLAND_DISPLAY");
        decided.usable = decided.named && gtk_init_check(nullptr, nullptr);
        return decided;
    }();
    return state;
}

}  // namespace

bool hasDisplay() { return displayState().usable; }

bool initializeUi() {
    const DisplayState& state = displayState();
    return !state.named || state.usable;
}

// GTK cannot be shut down once started; the process exit releases it.
void uninitializeUi() {}

namespace posix {

Rect monitorNear(const Rect& rect) {
    constexpr Rect headless{0, 0, 1920, 1080};
    if (!hasDisplay()) return headless;
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return headless;
    const auto centre = [](int from, int to) {
        return static_cast<int>((static_cast<long long>(from) + to) / 2);
    };
    GdkMonitor* monitor = gdk_display_get_monitor_at_point(
        display, centre(rect.left, rect.right), centre(rect.top, rect.bottom));
    if (!monitor) return headless;
    GdkRectangle area;
    gdk_monitor_get_geometry(monitor, &area);
    return {area.x, area.y, area.x + area.width, area.y + area.height};
}

}  // namespace posix
}  // namespace quorva::platform
