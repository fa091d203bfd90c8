#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/model/EntityAccessors.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

namespace ui {
class ImageCache;
}

class LaunchADInfo;
using LaunchADInfoList = std::vector<std::shared_ptr<LaunchADInfo>>;

// A picture for the launch-ad screen: a launch ad of the ad server (level "1") or one
// of the publisher's cover stories (level "0", shown before launch ads, or "2", shown
// when there is none). The pictures are fetched into the launch-image cache when the
// rows are stored, so that the next start-up has them at hand.
class LaunchADInfo : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "LaunchADInfo";
    static store::EntityDescription entityDescription();

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/LaunchADInfo.def"

    // Kind 1 stores cover stories, any other launch ads.
    static bool saveLaunchADInfo(const base::Value& reply, int type);
    // Replaces the launch ads with the reply's "launchAD" items; false (nothing changed)
    // when it has none.
    static bool saveLaunchADInfo(const base::Value& reply);
    // Replaces the cover stories with the reply's "ADInfo" items; false when the reply
    // is not a dictionary (the earlier ones are gone all the same).
    static bool saveLaunchCoverStoryADInfo(const base::Value& reply);
    static void deleteLaunchADInfoOneLevel();
    static void deleteCoverStoryADInfo();
    // Deletes the rows taken offline and the expired ones, except launch ads. Returns false.
    static bool deleteOverdueLanunchADInfo();
    // The picture to show: a started level-0 row, else a launch ad, else a started
    // level-2 row, each chosen at random among its level. End times are not looked at.
    static std::shared_ptr<LaunchADInfo> selectSameLevel();
    // Seconds since 1970 by the device clock.
    static double currentTimeStamp();

    // The "noDelete" image cache of the launch pictures.
    static std::shared_ptr<ui::ImageCache> launchImageCache();
    // How a stored picture is fetched into the cache (the image loader by default).
    static void setPictureFetcher(std::function<void(const std::string& url)> fetcher);

    // The end of the showing period in seconds since 1970; 0 when it cannot be read.
    double endSeconds() const;
    double startSeconds() const;
};
