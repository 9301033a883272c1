// A request from outside to end the program (SIGTERM, SIGINT, SIGHUP on Linux; the session
// ending on Windows) reaches the main window as WM_CLOSE, so it closes in order.
#pragma once

namespace quorva::platform {

class Window;

void closeOnTermination(Window* window);

}  // namespace quorva::platform
