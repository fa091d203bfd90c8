#include "app/playing/OVVodSharObject.h"

#include "platform/services/SharingClient.h"

OVVodSharObject::OVVodSharObject(std::string title_, std::string iconName_, unsigned long platForm_)
    : title(std::move(title_))
    , iconName(std::move(iconName_))
    , platForm(platForm_)
{
}

std::vector<std::shared_ptr<OVVodSharObject>> OVVodSharObject::quickShareItems()
{
    const services::SharingClient& client = services::SharingClient::shared();
    std::vector<std::shared_ptr<OVVodSharObject>> items;
    items.reserve(4);
    if (client.isClientInstalled(services::platform::Wechat)) {
        items.push_back(std::make_shared<OVVodSharObject>("weichat", "player_share_wechat", 1));
        items.push_back(std::make_shared<OVVodSharObject>("firendcircle", "player_share_friend", 2));
    }
    items.push_back(std::make_shared<OVVodSharObject>("weibo", "player_share_weibo", 0));
    if (client.isClientInstalled(services::platform::QQ))
        items.push_back(std::make_shared<OVVodSharObject>("qq", "player_share_qq", 3));
    return items;
}
