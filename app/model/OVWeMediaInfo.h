#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/EntityAccessors.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

class OVWeMediaInfo;
using OVWeMediaInfoList = std::vector<std::shared_ptr<OVWeMediaInfo>>;

// One self-media account in a list. A list is named by weMediaChannel: a category id of
// the all-subscriptions screen, the home strip's "5", "editRecommend", the user's own
// subscriptions "minesubscribe" or the search results "search_wemedia".
class OVWeMediaInfo : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "OVWeMediaInfo";
    static store::EntityDescription entityDescription();

    static constexpr const char* kMineSubscribe = "minesubscribe";
    static constexpr const char* kSearchList = "search_wemedia";

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/OVWeMediaInfo.def"

    // A page of a list: kind 2 appends to the stored all-list rows, any other kind
    // replaces the list's rows of the same flag. The list after the save; empty when
    // nothing is in it. Saves.
    static OVWeMediaInfoList saveWeMediaInfo(const base::Value& accounts, const std::string& channelId,
                                             unsigned isFromAll, unsigned refreshType);
    static OVWeMediaInfoList getWeMediaListWithChannelId(const std::string& channelId);
    static OVWeMediaInfoList getWeMediaAllListWithChannelId(const std::string& channelId);
    // Not saved.
    static void deleteWeMediaInfoWithChannelId(const std::string& channelId, bool isFromAll);

    // A page of the user's subscriptions; the first page (no position) replaces them.
    // The new rows; saves.
    static OVWeMediaInfoList saveMyWeMediaInfo(const base::Value& accounts, const std::string& channelId,
                                               const std::optional<std::string>& position);
    static OVWeMediaInfoList getMySubscribeWeMedias();
    // Flips the row's follow state after the server confirmed it. Saves.
    static void saveMySubscribeWeMedia(const std::shared_ptr<OVWeMediaInfo>& row);
    static void deleteMySubscribeWeMedais();

    // A page of self-media search results; the first page (no position) replaces the
    // earlier search's. The new rows; saves.
    static OVWeMediaInfoList saveSearchWeMediaInfo(const base::Value& accounts,
                                                   const std::optional<std::string>& positionId);
    static void deleteSearchWeMediaInfos();
    static OVWeMediaInfoList getSearchWeMediaInfos();

    // A user is signed in and follows the account.
    bool isSubcribeWeMedia(const std::string& weMediaId) const;
};
