// The platform functions the browser loader (libWebView2Loader.so, loaded at run time) calls
// in the executable that loads it. An executable takes from the static platform library
// only what its own code uses; linking this object keeps the loader's imports in as well,
// and ENABLE_EXPORTS exports them. Keep it in step with what the loader calls.
#include "platform/com.h"
#include "platform/posix/drive_map.h"
#include "platform/window.h"

namespace quorva::platform {

// Never called: its references are its purpose.
void referenceLoaderImports() {
    Window* window = nullptr;
    hasDisplay();
    isWindow(window);
    postMessage(window, 0, 0, 0);
    attachBrowserWindow(window, nullptr);
    browserWindowResized(window, Rect{}, 0);
    const posix::DriveMap& map = posix::driveMap();
    map.toPosix(u"");
    map.toWindows("");
    CoTaskMemAlloc(0);
}

}  // namespace quorva::platform
