#pragma once

#include <functional>

namespace base {

// SIGINT and SIGTERM end the app the way its own quit does. The first one runs onQuit
// (with the signal's number) on the main run loop; a second one while that quit is under
// way ends the process at once, by the signal's default action. A signal the process
// inherited as ignored is taken too (a background start must still stop on SIGINT).
// The handlers only write to a pipe; a watcher thread hands the signal to the loop, so
// no thread needs the signals blocked and programs started later get the default
// actions back. Call once, on the main thread; a later call replaces onQuit.
void watchQuitSignals(std::function<void(int signal)> onQuit);

// How many quit signals arrived since watching began (for logs and tests).
int quitSignalsReceived();

} // namespace base
