#pragma once

#include <string>
#include <vector>

#include "platform/base/Value.h"

namespace services {

// Where the system hands things to the running application on this machine: push messages,
// links and search results arrive as small JSON files in the app home's tmp/inbox/ (the
// command scripts/deliver writes them, each through a temporary name and a rename). The
// application takes them in order of their names; each file is removed once read.
// A file that is not a regular file, larger than kMaxBytes or not a JSON object is
// dropped with a warning.
class SystemInbox {
public:
    static constexpr size_t kMaxBytes = 64 * 1024;
    static constexpr size_t kMaxPerPoll = 20;

    // The folder, made when missing.
    static std::string folder();
    // The waiting deliveries, oldest first, removed from the folder.
    static std::vector<base::Value> take();
};

} // namespace services
