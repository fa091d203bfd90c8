#pragma once

namespace net {

// libcurl's process-wide set-up, done once before the first handle.
void ensureCurlGlobal();

// Starts the network's threads ahead of the first request: the watcher of links and the
// transfer worker, which loads libcurl and its libraries on its own. Loading a library
// holds the loader's lock, which every thread start of the process waits for; made first,
// these threads are not among the waiters, and the loading overlaps what the caller does
// next. Any thread, any number of times.
void prepareInBackground();

} // namespace net
