#pragma once

#include <memory>

#include "platform/base/Object.h"

// What the played-time bookkeeping reads of the process-wide play context. The
// player's context derives from it and installs itself when it is made.
class PlayContext : public base::Object {
public:
    ~PlayContext() override;

    // The installed play context, or nullptr before the player made one.
    static std::shared_ptr<PlayContext> current();
    static void setCurrent(std::shared_ptr<PlayContext> context);

    // Play position in seconds at which the current play-log segment started.
    double videoLogStartTime = 0;
};
