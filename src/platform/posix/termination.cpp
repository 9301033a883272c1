/*
 * Turns SIGTERM, SIGINT and SIGHUP into a posted WM_CLOSE through GLib sources, whose callback
 * runs from the main loop and not in signal context.
 */
#include "platform/termination.h"

#include <glib-unix.h>
#include <signal.h>

#include "platform/window.h"

namespace quorva::platform {

namespace {

gboolean onSignal(gpointer window) {
    postMessage(static_cast<Window*>(window), WM_CLOSE, 0, 0);
    return G_SOURCE_CONTINUE;
}

}  // namespace

void closeOnTermination(Window* window) {
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) g_unix_signal_add(signalNumber, onSignal, window);
}

}  // namespace quorva::platform
