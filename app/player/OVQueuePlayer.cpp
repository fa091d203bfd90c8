/*
 * Configures the queue player for external playback with a pause at each item's end, and answers
 * availability checks on the main queue.
 */
#include "app/player/OVQueuePlayer.h"

#include "platform/base/Dispatch.h"

OVQueuePlayer::OVQueuePlayer()
{
    setUsesExternalPlaybackWhileExternalScreenIsActive(true);
    setActionAtItemEnd(ActionAtItemEnd::Pause);
    setAllowsExternalPlayback(true);
}

void OVQueuePlayer::checkResourceAvailable(const std::shared_ptr<media::Asset>& asset, std::function<void(bool)> result)
{
    // The asset is kept even when no callback is given.
    playerAsset = asset;
    if (!result)
        return;
    bool available = asset != nullptr;
    base::dispatch::main([result = std::move(result), available] { result(available); });
}
