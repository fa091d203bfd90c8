#pragma once

#include <memory>

#include "platform/base/Object.h"

// What the played-time bookkeeping reads and clears of the video-ad context. The
// video-ad context derives from it and installs itself when it is made.
class VideoAdContext : public base::Object {
public:
    ~VideoAdContext() override;

    // The installed video-ad context, or nullptr before one was made.
    static std::shared_ptr<VideoAdContext> current();
    static void setCurrent(std::shared_ptr<VideoAdContext> context);

    // Total seconds of the queued pre-roll ads, set by the player.
    double totleTime = 0;
};
