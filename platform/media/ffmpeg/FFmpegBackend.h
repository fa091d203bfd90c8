#pragma once

#include "platform/media/PlayerBackend.h"

namespace media {

// Plays items with FFmpeg: demuxing and decoding on worker threads, pictures
// scaled for the player layer, sound through AudioOutput; the sound drives the
// clock and the picture follows it.
class FFmpegBackend : public PlayerBackend {
public:
    std::unique_ptr<ItemSource> makeSource(const std::shared_ptr<Asset>& asset, const SourceOptions& options,
                                           std::weak_ptr<ItemSourceDelegate> delegate) override;
};

} // namespace media
