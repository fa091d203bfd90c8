/*
 * Builds compact string views of test state: the kind or item id of each row in a page's list, and
 * the sandbox's home-list requests as "channel/operation/position" strings in the order the
 * sandbox returns them.
 */
#include "tests/home/HomeTest.h"

#include "app/model/ADNormalInfo.h"
#include "app/model/OVHomeTopicInfo.h"

std::vector<std::string> HomeTest::rowIds(const HomeBaseViewController& shown)
{
    std::vector<std::string> ids;
    for (const auto& entry : *shown.bodyList()) {
        // The marker check runs first; one id is pushed per entry, with "?" for any other type, so
        // ids stay aligned with row positions.
        if (HomeListFlag::isFlag(entry.get()))
            ids.push_back("flag");
        else if (auto info = std::dynamic_pointer_cast<OVHomeInfo>(entry))
            ids.push_back(info->itemId());
        else if (auto topic = std::dynamic_pointer_cast<OVHomeTopicInfo>(entry))
            ids.push_back(topic->itemId());
        else if (std::dynamic_pointer_cast<ADNormalInfo>(entry))
            ids.push_back("ad");
        else
            ids.push_back("?");
    }
    return ids;
}

std::vector<std::string> HomeTest::listRequests()
{
    std::vector<std::string> out;
    for (const auto& r : server->requests(sandbox::Role::Api, "api/homePageList"))
        out.push_back(r.param("channelId") + "/" + r.param("operation") + "/" + r.param("positionId"));
    return out;
}
