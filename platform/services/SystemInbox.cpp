/*
 * Drains the inbox folder. take lists the .json files whose names do not start with a dot, sorts
 * the names, and keeps at most kMaxPerPoll of them. It reads each kept file up to kMaxBytes,
 * deletes it, and parses it. Only JSON objects are returned; anything else is logged and dropped.
 */
#include "platform/services/SystemInbox.h"

#include <algorithm>
#include <filesystem>

#include "platform/base/AppHome.h"
#include "platform/base/Files.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"

namespace services {

std::string SystemInbox::folder()
{
    return base::AppHome::ensureDir(base::AppHome::tmp() + "/inbox");
}

std::vector<base::Value> SystemInbox::take()
{
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    const std::string dir = folder();
    // A listing error ends the loop without a message and keeps whatever names were already
    // gathered.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Files still being written carry a leading dot.
        if (name.empty() || name[0] == '.' || it->path().extension() != ".json")
            continue;
        names.push_back(name);
    }
    // Name order is delivery order. With 25 waiting files, the 20 lowest names are taken and the
    // other 5 wait for the next call.
    std::sort(names.begin(), names.end());
    if (names.size() > kMaxPerPoll)
        names.resize(kMaxPerPoll);
    std::vector<base::Value> out;
    for (const std::string& name : names) {
        const std::string path = base::fs::join(dir, name);
        auto text = base::fs::readFile(path, kMaxBytes);
        // Removed whether or not it reads or parses, so a bad file is not retried on every poll.
        fs::remove(path, ec);
        auto value = text ? base::parseJson(*text) : std::nullopt;
        if (!value || !value->is_object()) {
            base::logWarning("inbox: " + name + " is no delivery; dropped");
            continue;
        }
        out.push_back(std::move(*value));
    }
    return out;
}

} // namespace services
