#pragma once

#include <cstddef>

namespace net {

// Requests of every session on their way: started and not yet let go by the network layer
// (the worker still runs the transfer, or its completion, cancel or pause waits for the main
// queue). 0 once every reply, cancel and pause has been handled, so that nothing sent so far
// can still reach a server or a caller.
size_t requestsUnderWay();

} // namespace net
