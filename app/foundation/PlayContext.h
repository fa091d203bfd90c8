#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Object.h"

// What the services below the player (play-time bookkeeping, play records) read of the
// process-wide play context. The player's context derives from it and installs itself
// when it is made.
class PlayContext : public base::Object {
public:
    ~PlayContext() override;

    // The installed play context, or nullptr before the player made one.
    static std::shared_ptr<PlayContext> current();
    static void setCurrent(std::shared_ptr<PlayContext> context);

    // Play position in seconds at which the current play-log segment started.
    double videoLogStartTime = 0;
    // An on-demand or live item is heard without its picture.
    bool isAudioMode = false;
    // Stalls of the current on-demand play and of the current live play.
    int64_t stuckCount = 0;
    int64_t liveStuckCount = 0;
    // Title of the live programme on air.
    std::string liveTitle;
    // Editor channel id reported with plays of related videos and live channels.
    std::string logChannelId;
    // The recommendation tag of the item about to play ("video", "live", "liveRoom", ...),
    // reported as the type of the play operation.
    std::string IntelTag;

    // The content kind now played is live.
    virtual bool playsLive() const { return false; }
};
