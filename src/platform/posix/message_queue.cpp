// Posted messages: one FIFO for the process, drained by a GLib source on the default main
// context, one message per dispatch. The source may recurse, so the nested loops of GTK
// modal dialogs (and our own nested loops) keep delivering messages, as Windows modal
// loops do.
#include "platform/posix/message_queue.h"

#include <glib.h>

#include <deque>
#include <mutex>
#include <unordered_set>

namespace quorva::platform {

namespace {

struct Posted {
    Window* window = nullptr;
    Message message;
    // Null when there is nothing to free. Dispatching or peeking a message does not call it; from
    // then on the payload is the receiver's.
    posix::DiscardPayload discard = nullptr;
};

struct Queue {
    std::mutex mutex;
    std::deque<Posted> messages;
    std::unordered_set<Window*> live;
    bool quitRequested = false;
    int quitCode = 0;
};

Queue& queue() {
    static Queue instance;
    return instance;
}

bool hasMessages() {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    return !q.messages.empty();
}

// A timeout of -1 sets no limit on the poll, so a sleeping loop notices a new message only because
// posting wakes the context.
gboolean prepareSource(GSource*, gint* timeout) {
    *timeout = -1;
    return hasMessages();
}

gboolean checkSource(GSource*) { return hasMessages(); }

gboolean dispatchOldest(GSource*, GSourceFunc, gpointer) {
    Posted next;
    {
        Queue& q = queue();
        std::lock_guard lock(q.mutex);
        if (q.messages.empty()) return G_SOURCE_CONTINUE;
        next = q.messages.front();
        q.messages.pop_front();
    }
    // The message is already off the queue and the lock released, so a handler that posts, retires
    // a window or runs a nested loop neither deadlocks on the mutex nor meets this message again.
    sendMessage(next.window, next.message.message, next.message.wParam, next.message.lParam);
    return G_SOURCE_CONTINUE;
}

GSourceFuncs sourceFuncs = {prepareSource, checkSource, dispatchOldest, nullptr, nullptr, nullptr};

void ensureMessageSource() {
    static std::once_flag attached;
    std::call_once(attached, [] {
        GSource* source = g_source_new(&sourceFuncs, sizeof(GSource));
        g_source_set_name(source, "posted window messages");
        g_source_set_can_recurse(source, TRUE);
        g_source_attach(source, nullptr);
        // The context holds its own reference after the attach, so the source lives on.
        g_source_unref(source);
    });
}

// WM_QUIT comes only once no posted message is left, as GetMessageW hands it out.
bool takeQuit(int& code) {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    if (!q.quitRequested || !q.messages.empty()) return false;
    // Clearing the flag lets one request end one loop: with loops nested, the inner one takes the
    // quit and the outer keeps running.
    q.quitRequested = false;
    code = q.quitCode;
    return true;
}

}  // namespace

namespace posix {

void addLiveWindow(Window* window) {
    ensureMessageSource();
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    q.live.insert(window);
}

bool isLiveWindow(Window* window) {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    return q.live.contains(window);
}

void retireWindow(Window* window) {
    // Payloads are discarded after the lock is released, so a discard function may itself use the
    // queue. Messages for other windows keep their order.
    std::deque<Posted> dropped;
    {
        Queue& q = queue();
        std::lock_guard lock(q.mutex);
        q.live.erase(window);
        std::deque<Posted> kept;
        for (Posted& posted : q.messages)
            (posted.window == window ? dropped : kept).push_back(posted);
        q.messages.swap(kept);
    }
    for (const Posted& posted : dropped)
        if (posted.discard) posted.discard(posted.message.wParam, posted.message.lParam);
}

bool postOwnedMessage(Window* window, unsigned message, WParam wParam, LParam lParam,
                      DiscardPayload discard) {
    {
        Queue& q = queue();
        std::lock_guard lock(q.mutex);
        // Checked under the same lock as the push, so a window retired by another thread cannot
        // gain a message afterwards. On false, discard has not run and the payload is still the
        // caller's.
        if (!q.live.contains(window)) return false;
        q.messages.push_back({window, {message, wParam, lParam}, discard});
    }
    g_main_context_wakeup(nullptr);
    return true;
}

}  // namespace posix

bool postMessage(Window* window, unsigned message, WParam wParam, LParam lParam) {
    return posix::postOwnedMessage(window, message, wParam, lParam, nullptr);
}

bool peekMessage(Window* window, unsigned first, unsigned last, Message& message) {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    for (auto it = q.messages.begin(); it != q.messages.end(); ++it) {
        // Both ends of the range are inclusive; the oldest match is taken and skipped messages
        // keep their places.
        if (it->window != window || it->message.message < first || it->message.message > last)
            continue;
        message = it->message;
        q.messages.erase(it);
        return true;
    }
    return false;
}

void postQuitMessage(int exitCode) {
    {
        Queue& q = queue();
        std::lock_guard lock(q.mutex);
        // A second request made before a loop takes the first replaces its code: after 1 then 2,
        // the loop returns 2 once.
        q.quitRequested = true;
        q.quitCode = exitCode;
    }
    g_main_context_wakeup(nullptr);
}

int runMessageLoop() {
    // Needed here too, for a loop started before any window was added.
    ensureMessageSource();
    int code = 0;
    while (!takeQuit(code)) g_main_context_iteration(nullptr, TRUE);
    return code;
}

}  // namespace quorva::platform
