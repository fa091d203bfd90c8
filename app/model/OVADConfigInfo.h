#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/ADNormalInfo.h"
#include "app/model/OVADConfigSubInfo.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

class ADNormalList;

// The process-wide ad configuration ("infoAD" of the ad configuration reply): which ad
// position fills which place of each channel. It also chooses the ads of the on-demand
// player page, rotating through the fetched banner and video-information lists and
// fetching again when a slot's list goes stale. Held in memory only; main thread only.
class OVADConfigInfo : public base::Object {
    struct Token { };

public:
    static std::shared_ptr<OVADConfigInfo> shareInstance();
    explicit OVADConfigInfo(Token) { }

    // Slot kinds.
    static constexpr unsigned kTypeFocus = 0;
    static constexpr unsigned kTypeTextbar = 1;
    static constexpr unsigned kTypeBanner = 2;
    // The channel of the player page's video-information slots.
    static constexpr const char* kVideoInfoChannel = "video";

    using BannerBlock = std::function<void(std::shared_ptr<ADNormalInfo>)>;
    using VideoInfoBlock = std::function<void(ADNormalInfoList)>;
    using SlotBlock = std::function<void(bool, std::shared_ptr<ADNormalInfo>)>;

    // Replaces the whole configuration with the "infoAD" dictionary.
    void saveADInfo(const base::Value& infoAD);

    // The slots of a kind sorted by index: focus and textbar slots of the channel, every
    // banner slot whatever the channel; empty for any other kind or when there are none.
    static OVADConfigSubInfoList getSubAdinfoWithChannelId(const std::string& channelId, unsigned type);

    // The next player banner: at once from a fresh list, else once the list has been
    // fetched (nullptr when it holds no ad). Not called when no request can be made or a
    // "more" request yields only a placeholder. The block replaces the earlier one, so a
    // late answer goes to the newest caller.
    static void getBannerCurrentWillShowAdInfoWithBlock(BannerBlock block);
    // The next ad of every video-information slot that has one, once all slots have
    // answered; not called when no slot has an ad.
    static void getVideoInfoCurrentWillShowAdInfoWithBlock(VideoInfoBlock block);

    void requestPlayerBannerADInfoIsMore(bool isMore);
    void afterRequestBannerADInfo(const std::shared_ptr<ADNormalList>& list, bool isMore);
    // The list of one video-information slot. The block always runs once: with nullptr
    // when there is no network, no request can be made, or no ad comes.
    void requestPlayerInfoADInfoIsMore(bool isMore, const std::shared_ptr<OVADConfigSubInfo>& slot, SlotBlock block);
    void afterRequestvideoADInfo(const std::shared_ptr<ADNormalList>& list, bool isMore,
                                 const std::shared_ptr<OVADConfigSubInfo>& slot, SlotBlock block);

    std::optional<std::string> adHost;
    std::optional<std::string> adMoreUrl;
    std::optional<std::string> adUpdateUrl;
    OVADConfigSubInfoList focusParams;
    OVADConfigSubInfoList textbarParams;
    OVADConfigSubInfoList bannerParams;
    std::shared_ptr<ADNormalList> bannerADs;
    int64_t currentBannerIndex = 0;
    BannerBlock bannerBlock;
    // The slot's info key → its last first-page list; its index key → the position shown last.
    std::map<std::string, std::shared_ptr<ADNormalList>> videoInfoADs;
    std::map<std::string, int> videoInfoIndexs;

private:
    static bool isStale(const std::shared_ptr<OVADConfigSubInfo>& slot);
    static void stampBegin(const std::shared_ptr<OVADConfigSubInfo>& slot);
    std::shared_ptr<OVADConfigSubInfo> bannerSlot() const;
    void handBanner(const std::shared_ptr<ADNormalInfo>& ad);
};
