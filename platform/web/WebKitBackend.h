#pragma once

#include <memory>

#include "platform/web/Backend.h"

namespace web {

// The real engine for one view (WebKit in an offscreen window, painted in software). The
// engine starts with the first one made; where it cannot start (no display server), the
// backend fails every load with a clear error.
std::unique_ptr<Backend> makeEngineBackend();

} // namespace web
