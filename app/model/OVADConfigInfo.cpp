/*
 * Reads the ad configuration into three slot lists (focus, textbar, banner) and picks the player
 * page's banner and video-information ads from them. For the banner, the caller's block is stored.
 * While the banner slot is fresh, the cached list is rotated by currentBannerIndex; otherwise the
 * first page is requested, and afterRequestBannerADInfo stamps the slot, caches the list and hands
 * on an ad. Each video-information slot of channel "video" is answered from its cache or by a
 * request. A dispatch group joins the answers, and videoInfoADs and videoInfoIndexs are keyed per
 * adId. An ad that needs more triggers one "more" request. All state lives on the shared instance.
 */
#include "app/model/OVADConfigInfo.h"
#include "platform/base/Json.h"

#include <algorithm>

#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/model/ADNormalList.h"
#include "app/model/ADRequestContext.h"
#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"

namespace {

// An empty string is treated like a missing key, so the optional fields end up nullopt rather than
// "".
std::optional<std::string> nonEmptyText(const base::Value& dict, const char* key)
{
    auto text = base::getOptString(dict, key);
    if (!text || text->empty())
        return std::nullopt;
    return text;
}

// A missing key or a non-array value gives an empty list; OVADConfigSubInfo::saveADInfo filters
// the entries.
OVADConfigSubInfoList slotsOf(const base::Value& dict, const char* key)
{
    const base::Value* list = base::getArray(dict, key);
    return list ? OVADConfigSubInfo::saveADInfo(*list) : OVADConfigSubInfoList();
}

double now()
{
    return base::Clock::current().now();
}

} // namespace

// Token is private, so only this function can construct the object; the function-local static is
// built once.
std::shared_ptr<OVADConfigInfo> OVADConfigInfo::shareInstance()
{
    static const auto instance = std::make_shared<OVADConfigInfo>(Token{});
    return instance;
}

void OVADConfigInfo::saveADInfo(const base::Value& infoAD)
{
    // A reply that is not an object is read as an empty dictionary, so every field is cleared
    // rather than kept from the earlier configuration.
    const base::Value none = base::Value::object();
    const base::Value& dict = infoAD.is_object() ? infoAD : none;
    adHost = nonEmptyText(dict, "adHost");
    adMoreUrl = nonEmptyText(dict, "adMoreUrl");
    adUpdateUrl = nonEmptyText(dict, "adUpdateUrl");
    focusParams = slotsOf(dict, "focus");
    textbarParams = slotsOf(dict, "textbar");
    bannerParams = slotsOf(dict, "banner");
}

OVADConfigSubInfoList OVADConfigInfo::getSubAdinfoWithChannelId(const std::string& channelId, unsigned type)
{
    auto self = shareInstance();
    OVADConfigSubInfoList slots;
    // Focus and textbar slots are filtered by channelId. Banner takes every banner slot and
    // ignores the channel.
    switch (type) {
    case kTypeFocus:
    case kTypeTextbar:
        for (const auto& slot : type == kTypeFocus ? self->focusParams : self->textbarParams)
            if (slot->channelId == channelId)
                slots.push_back(slot);
        break;
    case kTypeBanner: slots = self->bannerParams; break;
    default: break;
    }
    // A missing index counts as 0, and stable_sort keeps reply order among equal indexes. For
    // example, indexes {2, none, 1} come out as none, 1, 2.
    std::stable_sort(slots.begin(), slots.end(),
                     [](const auto& a, const auto& b) { return a->index.value_or(0) < b->index.value_or(0); });
    return slots;
}

bool OVADConfigInfo::isStale(const std::shared_ptr<OVADConfigSubInfo>& slot)
{
    // A null slot counts as stale, which sends the caller down the request path.
    return !slot || GeneralUtils::isNeedRequestAD(now(), slot->adId, slot->channelId);
}

void OVADConfigInfo::stampBegin(const std::shared_ptr<OVADConfigSubInfo>& slot)
{
    // Records now for the same adId and channelId pair that isStale passes to GeneralUtils. Only a
    // first-page answer calls this.
    if (slot)
        GeneralUtils::saveADbeginTime(now(), slot->adId, slot->channelId);
}

std::shared_ptr<OVADConfigSubInfo> OVADConfigInfo::bannerSlot() const
{
    // The banner slot is the first after sorting by index; the channel argument is ignored for the
    // banner kind.
    auto slots = getSubAdinfoWithChannelId("", kTypeBanner);
    return slots.empty() ? nullptr : slots.front();
}

void OVADConfigInfo::handBanner(const std::shared_ptr<ADNormalInfo>& ad)
{
    // A placeholder that asks for more is not shown; it starts a "more" request whose answer
    // reaches the block through afterRequestBannerADInfo.
    if (ad && ad->needMoreAd()) {
        requestPlayerBannerADInfoIsMore(true);
        return;
    }
    if (bannerBlock)
        bannerBlock(ad);
}

// ---- banner

void OVADConfigInfo::getBannerCurrentWillShowAdInfoWithBlock(BannerBlock block)
{
    auto self = shareInstance();
    self->bannerBlock = std::move(block);
    ADNormalInfoList ads = self->bannerADs ? self->bannerADs->adInfoList() : ADNormalInfoList();
    // The index moves before it is used. After a fetch, ad 0 was shown, so the next call shows ad
    // 1; with 3 ads and index 2, the next call wraps to 0.
    if (!ads.empty() && !isStale(self->bannerSlot())) {
        ++self->currentBannerIndex;
        if (self->currentBannerIndex >= static_cast<int64_t>(ads.size()) || self->currentBannerIndex < 0)
            self->currentBannerIndex = 0;
        self->handBanner(ads[static_cast<size_t>(self->currentBannerIndex)]);
        return;
    }
    // Starts the fetched list at its first ad. With no banner slot or no request context, the
    // request below returns and the block is never called.
    self->currentBannerIndex = 0;
    self->requestPlayerBannerADInfoIsMore(false);
}

void OVADConfigInfo::requestPlayerBannerADInfoIsMore(bool isMore)
{
    auto slot = bannerSlot();
    auto client = ADRequestContext::current();
    if (!slot || !client)
        return;
    // The callback reaches the instance through shareInstance rather than capturing this.
    client->requestADListWithInfo(slot, kTypeBanner, isMore, [isMore](std::shared_ptr<ADNormalList> list) {
        shareInstance()->afterRequestBannerADInfo(list, isMore);
    });
}

void OVADConfigInfo::afterRequestBannerADInfo(const std::shared_ptr<ADNormalList>& list, bool isMore)
{
    // A null list and an empty list are treated alike: the block gets nullptr.
    ADNormalInfoList ads = list ? list->adInfoList() : ADNormalInfoList();
    if (ads.empty()) {
        if (bannerBlock)
            bannerBlock(nullptr);
        return;
    }
    // A "more" reply is neither cached nor stamped and leaves the index alone, so the next call
    // still rotates within the first-page list.
    if (isMore) {
        // A placeholder again: no banner this time, and no further request.
        if (!ads.front()->needMoreAd() && bannerBlock)
            bannerBlock(ads.front());
        return;
    }
    stampBegin(bannerSlot());
    bannerADs = list;
    // The index is normally 0 here after the reset in the getter; it is clamped in case the new
    // list is shorter.
    if (currentBannerIndex >= static_cast<int64_t>(ads.size()) || currentBannerIndex < 0)
        currentBannerIndex = 0;
    handBanner(ads[static_cast<size_t>(currentBannerIndex)]);
}

// ---- video-information ads

void OVADConfigInfo::getVideoInfoCurrentWillShowAdInfoWithBlock(VideoInfoBlock block)
{
    auto self = shareInstance();
    const auto slots = getSubAdinfoWithChannelId(kVideoInfoChannel, kTypeTextbar);
    // One place per slot, so the ads come out in the slots' order whatever order the
    // requests answer in (the detail page places them one after the other).
    auto result = std::make_shared<ADNormalInfoList>(slots.size());
    // The group gets one enter per slot, and each slot must leave exactly once: through answer,
    // through the leave for an empty cache, or through requestPlayerInfoADInfoIsMore, whose block
    // always runs.
    auto group = std::make_shared<base::DispatchGroup>();
    for (size_t place = 0; place < slots.size(); ++place) {
        const auto& slot = slots[place];
        // The bool argument is ignored; writing by place keeps the slots' order whatever order the
        // answers arrive in.
        auto answer = [result, group, place](bool, std::shared_ptr<ADNormalInfo> ad) {
            (*result)[place] = std::move(ad);
            group->leave();
        };
        group->enter();
        if (isStale(slot)) {
            // A stale slot's position is reset to 0, so afterRequestvideoADInfo shows the first ad
            // of the new list.
            self->videoInfoIndexs[slot->indexKey()] = 0;
            self->requestPlayerInfoADInfoIsMore(false, slot, answer);
            continue;
        }
        auto found = self->videoInfoADs.find(slot->infoKey());
        ADNormalInfoList ads =
            found != self->videoInfoADs.end() && found->second ? found->second->adInfoList() : ADNormalInfoList();
        // operator[] inserts 0 for an unseen key, so the first cached pick is position 1. With 2
        // ads and position 1, next is 2, which wraps to 0.
        int next = self->videoInfoIndexs[slot->indexKey()] + 1;
        if (next < 0 || next >= static_cast<int>(ads.size()))
            next = 0;
        self->videoInfoIndexs[slot->indexKey()] = next;
        // No cached list: the slot leaves without an answer, and its place stays nullptr.
        if (ads.empty()) {
            group->leave();
            continue;
        }
        const auto& ad = ads[static_cast<size_t>(next)];
        if (ad->needMoreAd())
            self->requestPlayerInfoADInfoIsMore(true, slot, answer);
        else
            answer(true, ad);
    }
    group->notify([result, block = std::move(block)] {
        // Places without an ad are dropped, and the block runs only when at least one ad remains.
        std::erase(*result, nullptr);
        if (!result->empty() && block)
            block(*result);
    });
}

void OVADConfigInfo::requestPlayerInfoADInfoIsMore(bool isMore, const std::shared_ptr<OVADConfigSubInfo>& slot,
                                                   SlotBlock block)
{
    if (!DeviceInfo::isNetWorkAvaliable()) {
        // Answering at once lets the dispatch group still complete when offline.
        block(true, nullptr);
        return;
    }
    auto client = ADRequestContext::current();
    auto task = client
        ? client->requestADListWithInfo(slot, kTypeTextbar, isMore,
                                        [isMore, slot, block](std::shared_ptr<ADNormalList> list) {
                                            shareInstance()->afterRequestvideoADInfo(list, isMore, slot, block);
                                        })
        : nullptr;
    // No request is made (no ad id or no address): no answer will come, so the slot
    // counts as one without an ad.
    if (!task)
        block(true, nullptr);
}

void OVADConfigInfo::afterRequestvideoADInfo(const std::shared_ptr<ADNormalList>& list, bool isMore,
                                             const std::shared_ptr<OVADConfigSubInfo>& slot, SlotBlock block)
{
    // A null or empty list answers nullptr, so the slot drops out of the result.
    ADNormalInfoList ads = list ? list->adInfoList() : ADNormalInfoList();
    if (ads.empty()) {
        block(true, nullptr);
        return;
    }
    if (isMore) {
        // A "more" reply yields its first ad, or nullptr if that is a placeholder again; no
        // further request is made, so the chain ends here.
        block(true, ads.front()->needMoreAd() ? nullptr : ads.front());
        return;
    }
    // The slot is stamped and the first page cached under its infoKey. The stored position, 0
    // after the stale path, is clamped against the new list.
    stampBegin(slot);
    videoInfoADs[slot->infoKey()] = list;
    int position = videoInfoIndexs[slot->indexKey()];
    if (position < 0 || position >= static_cast<int>(ads.size()))
        position = 0;
    const auto& ad = ads[static_cast<size_t>(position)];
    // A placeholder in the first page starts one "more" request. The same block is passed on, so
    // the group still gets exactly one answer.
    if (ad->needMoreAd())
        requestPlayerInfoADInfoIsMore(true, slot, block);
    else
        block(true, ad);
}
