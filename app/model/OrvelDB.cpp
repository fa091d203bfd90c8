/*
 * Sets up the app's object store. It declares each listed entity's description in the shared
 * model, opens the default store on that model, and hands the entity classes its main context and
 * a save helper. open also points device identity at the signed-in user read from this store. save
 * reports failures only to the log.
 */
#include "app/model/OrvelDB.h"

#include "app/foundation/DeviceInfo.h"
#include "app/model/ADCount.h"
#include "app/model/ADNormalInfo.h"
#include "app/model/ADNormalList.h"
#include "app/model/ADServiceImpress.h"
#include "app/model/ADVideoInfo.h"
#include "app/model/FMColumnInfo.h"
#include "app/model/FMColumnList.h"
#include "app/model/FMFileInfo.h"
#include "app/model/FMRecommendBody.h"
#include "app/model/FMRecommendHeader.h"
#include "app/model/FMResourceInfo.h"
#include "app/model/LaunchADInfo.h"
#include "app/model/NewsChannel.h"
#include "app/model/OVChannelInfo.h"
#include "app/model/OVGrayList.h"
#include "app/model/IntelligentStaticInfo.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVHomeTopicInfo.h"
#include "app/model/OVHomeWeMediaBodyInfo.h"
#include "app/model/OVHomeWeMediaInfo.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/model/OVLiveRecommendInfo.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/OVVideoFile.h"
#include "app/model/OVVideoInfo.h"
#include "app/model/OVWeMediaInfo.h"
#include "app/model/OVWeMeidaChannelInfo.h"
#include "app/model/PlayRecord.h"
#include "app/model/PushTag.h"
#include "app/model/OVTabbarSubItem.h"
#include "app/model/OVTabbarUpdate.h"
#include "app/model/Statistics.h"
#include "platform/base/Log.h"

void OrvelDB::registerEntities(store::Model& model)
{
    // Each class builds its description from its own .def list; this array only collects them, and
    // its order is the order in which they are added to the model.
    const store::EntityDescription entities[] = {
        OVHomeInfo::entityDescription(),
        OVGrayList::entityDescription(),
        OVVideoInfo::entityDescription(),
        OVVideoFile::entityDescription(),
        PlayRecord::entityDescription(),
        OVSccVideoInfo::entityDescription(),
        OVChannelInfo::entityDescription(),
        NewsChannel::entityDescription(),
        OVLoginUserInfo::entityDescription(),
        FMResourceInfo::entityDescription(),
        FMFileInfo::entityDescription(),
        OVHomeWeMediaBodyInfo::entityDescription(),
        OVLiveChannelInfo::entityDescription(),
        FMRecommendHeader::entityDescription(),
        FMRecommendBody::entityDescription(),
        FMColumnList::entityDescription(),
        FMColumnInfo::entityDescription(),
        ADNormalList::entityDescription(),
        ADNormalInfo::entityDescription(),
        ADVideoInfo::entityDescription(),
        LaunchADInfo::entityDescription(),
        ADCount::entityDescription(),
        ADServiceImpress::entityDescription(),
        OVHomeTopicInfo::entityDescription(),
        OVWeMediaInfo::entityDescription(),
        OVWeMeidaChannelInfo::entityDescription(),
        OVHomeWeMediaInfo::entityDescription(),
        OVLiveRecommendInfo::entityDescription(),
        Statistics::entityDescription(),
        LogModel::entityDescription(),
        IntelligentStaticInfo::entityDescription(),
        PushTag::entityDescription(),
        OVTabbarUpdate::entityDescription(),
        OVTabbarSubItem::entityDescription(),
    };
    // The lookup is by entity name, so a name already in the model keeps its existing description,
    // and a name repeated in this array is added once.
    for (const auto& entity : entities)
        if (!model.find(entity.name()))
            model.add(entity);
}

std::shared_ptr<store::Store> OrvelDB::open(std::string* error)
{
    // Registration comes before openDefault because the store is opened against the shared model.
    registerEntities();
    // When the open fails, store is nullptr and error carries the reason, yet the identity source
    // below is still installed.
    auto store = store::Store::openDefault(kStoreName, store::Model::shared(), error);
    // Device identity reports the signed-in user's id from here on.
    DeviceInfo::setLoginUserIdSource([] {
        auto user = OVLoginUserInfo::getCurrentLoginUserInfo();
        return user ? user->userId() : std::string();
    });
    return store;
}

store::Context& OrvelDB::context()
{
    return store::Store::mainContext();
}

void OrvelDB::save()
{
    std::string error;
    // The error text is only logged; callers get no result and carry on the same way whether the
    // write succeeded or not.
    if (!context().save(&error))
        base::logError("orvelDB: save failed, kept for the next save: " + error);
}
