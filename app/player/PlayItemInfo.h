#pragma once

#include <memory>

#include "app/foundation/PlayContext.h"

// The process-wide play context: what is playing and the play-log bookkeeping.
class PlayItemInfo : public PlayContext {
public:
    // Made on first use and installed as the play context; never empty.
    static std::shared_ptr<PlayItemInfo> shareObject();
};
