// Title, title-bar theme and the browser window that shows them.
#include "platform/posix/window_object.h"

namespace quorva::platform {

void setWindowTitle(Window* window, const std::u16string& title) {
    if (!isWindow(window)) return;
    window->title = title;
    if (window->browser) window->browser->setTitle(title);
}

std::u16string windowTitle(Window* window) { return isWindow(window) ? window->title : u""; }

void setDarkTitleBar(Window* window, bool dark) {
    if (!isWindow(window)) return;
    window->darkTitleBar = dark;
    if (window->browser) window->browser->setDarkTitleBar(dark);
}

bool darkTitleBar(Window* window) { return isWindow(window) && window->darkTitleBar; }

// The browser starts after the host has set up its window: it takes over the state so far.
void attachBrowserWindow(Window* window, BrowserWindow* browser) {
    if (!isWindow(window)) return;
    window->browser = browser;
    if (!browser) return;
    browser->setTitle(window->title);
    browser->setDarkTitleBar(window->darkTitleBar);
    if (window->fullScreen)
        browser->setFullScreen(true);
    else
        browser->setBounds(window->normalRect, posix::browserShowCmd(*window));
}

}  // namespace quorva::platform
