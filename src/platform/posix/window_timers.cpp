// Window timers as GLib timeout sources on the default main context. They may fire inside
// nested loops (a modal dialog), as WM_TIMER does inside Windows modal loops.
#include "platform/posix/window_timers.h"

#include <glib.h>

#include <algorithm>
#include <map>
#include <utility>

namespace quorva::platform {

namespace {

// USER_TIMER_MINIMUM: shorter delays would keep the loop from ever waiting.
constexpr unsigned USER_TIMER_MINIMUM = 10;

using TimerKey = std::pair<Window*, std::uintptr_t>;

std::map<TimerKey, GSource*>& runningTimers() {
    static std::map<TimerKey, GSource*> timers;
    return timers;
}

gboolean fire(gpointer data) {
    const auto* key = static_cast<const TimerKey*>(data);
    sendMessage(key->first, WM_TIMER, key->second, 0);
    return G_SOURCE_CONTINUE;
}

void stop(GSource* source) {
    g_source_destroy(source);
    g_source_unref(source);
}

}  // namespace

void setTimer(Window* window, std::uintptr_t id, unsigned milliseconds) {
    if (!isWindow(window)) return;
    GSource* source = g_timeout_source_new(std::max(milliseconds, USER_TIMER_MINIMUM));
    g_source_set_callback(source, fire, new TimerKey(window, id),
                          [](gpointer data) { delete static_cast<TimerKey*>(data); });
    g_source_set_can_recurse(source, TRUE);
    g_source_attach(source, nullptr);
    const auto [entry, added] = runningTimers().try_emplace({window, id}, source);
    if (added) return;
    stop(entry->second);
    entry->second = source;
}

void killTimer(Window* window, std::uintptr_t id) {
    const auto entry = runningTimers().find({window, id});
    if (entry == runningTimers().end()) return;
    stop(entry->second);
    runningTimers().erase(entry);
}

namespace posix {

void killWindowTimers(Window* window) {
    auto& timers = runningTimers();
    auto entry = timers.lower_bound({window, 0});
    while (entry != timers.end() && entry->first.first == window) {
        stop(entry->second);
        entry = timers.erase(entry);
    }
}

}  // namespace posix
}  // namespace quorva::platform
