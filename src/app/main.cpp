/*
 * Hands over the command line before starting the application, which reads it.
 */
#include "app/startup.h"
#include "platform/process.h"
#include "platform/window.h"

int main(int argc, char** argv) {
    quorva::platform::setCommandLine(argc, argv);
    return quorva::wWinMain(SW_SHOWDEFAULT);
}
