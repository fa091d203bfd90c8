#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/model/EntityAccessors.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

class NewsChannel;
using NewsChannelList = std::vector<std::shared_ptr<NewsChannel>>;

// The news tab's channels, each with the address of its web list. Seeded from the
// package list "channelNewsInfo-V7"; each reply replaces the list until the user
// edited it ("newsChannelHadEdited"), after which the stored order is kept.
class NewsChannel : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "NewsChannel";
    static store::EntityDescription entityDescription();

    static constexpr const char* kHadEditedKey = "newsChannelHadEdited";

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/NewsChannel.def"

    static void initNewsChannelInfoOnlyOnce();
    static NewsChannelList saveLocalChannelsInfo(const base::Value& list);
    static NewsChannelList saveChannelsInfo(const base::Value& list);
    // By orderId; empty when none.
    static NewsChannelList getChannels();
    static std::string getAPI(const std::string& address);
    static bool isChannelInfoInDB(const std::string& channelId);
};
