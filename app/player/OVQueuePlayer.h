#pragma once

#include <functional>
#include <memory>

#include "platform/media/Asset.h"
#include "platform/media/QueuePlayer.h"

// The queue player the player view plays on: pauses at the end of each item and
// keeps the asset of its last availability check.
class OVQueuePlayer : public media::QueuePlayer {
public:
    OVQueuePlayer();

    // The asset of the last availability check.
    std::shared_ptr<media::Asset> playerAsset;

    // Keeps the asset, then answers on the main queue whether there is one.
    void checkResourceAvailable(const std::shared_ptr<media::Asset>& asset, std::function<void(bool)> result);
};
