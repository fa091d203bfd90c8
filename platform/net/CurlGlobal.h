#pragma once

namespace net {

// libcurl's process-wide set-up, done once before the first handle.
void ensureCurlGlobal();

} // namespace net
