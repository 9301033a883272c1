/*
 * Wraps GLib sources so that each one is known by id from the moment it is added until GLib
 * destroys it. A task is moved into a heap Closure, track records its id in liveSources, and
 * destroyClosure takes the id out and frees the closure, whether the source ended itself or was
 * removed. Handles hold only the id and ask liveSources whether it still means anything. The set
 * has no lock, so all of this belongs to the UI thread.
 */
#include "platform/webview2/chromium/main_loop.h"
#include "platform/webview2/chromium/no_destructor.h"

#include <glib-unix.h>

#include <set>
#include <vector>

namespace quorva::platform::chromium {

namespace {

// Ids of the sources this library added and that still exist. UI thread only. Never
// destroyed: the library's unload may ask for it after static destructors ran.
std::set<guint>& liveSources() {
    static NoDestructor<std::set<guint>> ids;
    return ids.get();
}

// Set for good by the unload: nothing new may point into code about to go.
bool unloading = false;

template <class Function>
struct Closure {
    Function function;
    guint id = 0;
};

// GLib calls this once the source is done with its data. The id goes before the closure is
// deleted, because the task may have captured the handle of its own source, whose destructor must
// then find the id gone.
template <class Function>
void destroyClosure(gpointer data) {
    auto* closure = static_cast<Closure<Function>*>(data);
    liveSources().erase(closure->id);
    delete closure;
}

// Runs right after the source is added, before the loop can dispatch it; otherwise destroyClosure
// would erase id 0 and leave the real one in the set.
template <class Function>
guint track(guint id, Closure<Function>* closure) {
    closure->id = id;
    liveSources().insert(id);
    return id;
}

// The closure is destroyed only after the task returns, so during the task its handle still
// reports active.
gboolean runOnce(gpointer data) {
    static_cast<Closure<std::function<void()>>*>(data)->function();
    return G_SOURCE_REMOVE;
}

gboolean runRepeated(gpointer data) {
    return static_cast<Closure<std::function<bool()>>*>(data)->function() ? G_SOURCE_CONTINUE
                                                                          : G_SOURCE_REMOVE;
}

gboolean fdReady(gint, GIOCondition condition, gpointer data) {
    return static_cast<Closure<std::function<bool(GIOCondition)>>*>(data)->function(condition)
               ? G_SOURCE_CONTINUE
               : G_SOURCE_REMOVE;
}

}  // namespace

LoopSource& LoopSource::operator=(LoopSource&& other) noexcept {
    if (this != &other) {
        remove();
        id = other.id;
        other.id = 0;
    }
    return *this;
}

// A one-shot that already ran leaves its old id in the handle, and g_source_remove complains about
// an id it does not know; hence the look into the set first.
void LoopSource::remove() {
    if (id != 0 && liveSources().contains(id)) g_source_remove(id);
    id = 0;
}

bool LoopSource::active() const { return id != 0 && liveSources().contains(id); }

void runSoon(std::function<void()> task) {
    if (unloading) return;
    using F = std::function<void()>;
    auto* closure = new Closure<F>{std::move(task)};
    // An idle source normally has a lower priority; at the default one, a steady flow of timers
    // and descriptors does not hold the task back.
    track(g_idle_add_full(G_PRIORITY_DEFAULT, runOnce, closure, destroyClosure<F>), closure);
}

LoopSource runAfter(unsigned milliseconds, std::function<void()> task) {
    if (unloading) return {};
    using F = std::function<void()>;
    auto* closure = new Closure<F>{std::move(task)};
    return LoopSource(track(
        g_timeout_add_full(G_PRIORITY_DEFAULT, milliseconds, runOnce, closure, destroyClosure<F>),
        closure));
}

LoopSource runEvery(unsigned milliseconds, std::function<bool()> task) {
    if (unloading) return {};
    using F = std::function<bool()>;
    auto* closure = new Closure<F>{std::move(task)};
    return LoopSource(track(g_timeout_add_full(G_PRIORITY_DEFAULT, milliseconds, runRepeated,
                                               closure, destroyClosure<F>),
                            closure));
}

LoopSource watchFd(int fd, GIOCondition condition, std::function<bool(GIOCondition)> ready) {
    if (unloading) return {};
    using F = std::function<bool(GIOCondition)>;
    auto* closure = new Closure<F>{std::move(ready)};
    return LoopSource(track(
        g_unix_fd_add_full(G_PRIORITY_DEFAULT, fd, condition, fdReady, closure, destroyClosure<F>),
        closure));
}

void removeAllLoopSources() {
    // Set before anything is removed, since destroying a closure can run destructors that try to
    // add new sources.
    unloading = true;
    // Works on a copy because each removal erases from the set. The second look at the set is
    // needed as well: one closure may own the handle of another source and take it along.
    const std::vector<guint> ids(liveSources().begin(), liveSources().end());
    for (guint id : ids)
        if (liveSources().contains(id)) g_source_remove(id);
}

}  // namespace quorva::platform::chromium
