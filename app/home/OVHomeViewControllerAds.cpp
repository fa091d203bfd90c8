// The feed ads of the channel on screen: one header ad for the carousel and one ad per
// body slot, fetched when a slot's cached list has expired and otherwise rotated through
// the cached list, one ad further at each refresh; handed to the channel's page.
#include "app/api/CommonNetwork.h"
#include "app/foundation/GeneralUtils.h"
#include "app/home/OVHomeViewController.h"
#include "app/model/ADNormalList.h"
#include "app/model/OVADConfigInfo.h"
#include "app/model/OVADConfigSubInfo.h"
#include "app/model/OVChannelInfo.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/base/Clock.h"
#include "platform/net/Task.h"

namespace {

// Reads the current time from the shared clock, so the expiry check and the stored start time use
// the same time source.
double ovHomeViewControllerAdsNow()
{
    return base::Clock::current().now();
}

// The next index after `shown` in a list of `count`, wrapping to the first.
int64_t nextIndex(int64_t shown, size_t count)
{
    // Wraps to the first ad at the end of the list. With 3 ads, shown 0 gives 1 and shown 2 gives
    // 0; with 1 ad it is always 0. Callers only pass non-empty lists.
    return shown + 1 < int64_t(count) ? shown + 1 : 0;
}

} // namespace

// The list keys carry "advert" and key adInfoDic. The index keys below lack it and key
// showIndexDic, so the two maps never share a key.
std::string OVHomeViewController::getFocusAdvertKey(const std::string& channel)
{
    return "focus_advert_" + channel;
}

std::string OVHomeViewController::getBodyAdvertKeyWithPostion(const std::string& channel, const std::string& adId)
{
    return "body_advert_" + channel + "_" + adId;
}

std::string OVHomeViewController::getFocusIndexKey(const std::string& channel)
{
    return "focus_" + channel;
}

std::string OVHomeViewController::getBodyAdvertIndexKeyWith(const std::string& channel, const std::string& adId)
{
    return "body_" + channel + "_" + adId;
}

std::map<std::string, ADNormalInfoList> OVHomeViewController::createrBodyADDicWithArray(const ADNormalInfoList& ads,
                                                                                        const OVADConfigSubInfo& slot)
{
    // Yields at most one entry. It yields nothing when there are no ads, when pos or index is
    // unset, or when the slot's channel or ad id is empty. In that case the fetched list is shown
    // but not cached.
    if (ads.empty() || !slot.pos || !slot.index || slot.channelId.empty() || slot.adId.empty())
        return {};
    return {{slot.adId, ads}};
}

void OVHomeViewController::removeChannelInfoAD(unsigned type, const std::string& channel)
{
    // These are the key prefixes of getFocusAdvertKey and getBodyAdvertKeyWithPostion. The body
    // prefix has no trailing "_", so it is contained in every body key of the channel, whatever
    // its ad id.
    const std::string focus = "focus_advert_" + channel;
    const std::string body = "body_advert_" + channel;
    for (auto it = adInfoDic.begin(); it != adInfoDic.end();) {
        const bool isFocus = it->first.find(focus) != std::string::npos;
        const bool isBody = it->first.find(body) != std::string::npos;
        const bool drop = type == 1 ? isFocus : type == 0 ? isBody : isFocus || isBody;
        // erase returns the following element, which keeps the loop valid while entries are
        // removed.
        it = drop ? adInfoDic.erase(it) : std::next(it);
    }
}

std::shared_ptr<HomeBaseViewController> OVHomeViewController::adPage(const std::string& channel)
{
    auto page = currentPage();
    // Requires a list page with menuInfo whose channel is the requested one, and the requested
    // channel must still be the current one. Otherwise the hand-over is dropped.
    if (!page || !page->menuInfo || page->channelId() != channel || channel != channelId())
        return nullptr;
    return page;
}

void OVHomeViewController::configViewControllerFocusADWiht(const ADNormalInfoList& ads, int64_t index,
                                                           const std::string& channel)
{
    if (auto page = adPage(channel)) {
        page->setFocusAdvertList(ads);
        // The index is narrowed to 32 bits for the page.
        page->focusAdvertIndex = int32_t(index);
    }
}

void OVHomeViewController::configViewControllerBodyADWihtPostion(const std::string& adId,
                                                                 const std::shared_ptr<ADNormalInfo>& ad, int64_t index,
                                                                 const std::string& channel)
{
    if (auto page = adPage(channel)) {
        page->setAdvertListDicWithPostion(adId, ad);
        page->bodyAdvertIndex = int32_t(index);
    }
}

void OVHomeViewController::requestAdvertInfo()
{
    // The channel is read once, so every key and hand-over below refers to the same channel even
    // if paging happens meanwhile.
    const std::string channel = channelId();
    // ---- the header ad ----
    const auto focusSlots = OVADConfigInfo::getSubAdinfoWithChannelId(channel, OVADConfigInfo::kTypeFocus);
    // With no header slot configured, the cached header lists are dropped and the page's header
    // list is emptied.
    if (focusSlots.empty()) {
        removeChannelInfoAD(1, channel);
        if (auto page = adPage(channel))
            page->setFocusAdvertList({});
    } else if (const auto& slot = focusSlots.front(); !slot->adId.empty()) {
        // When the slot's ads are due for a refresh, a fresh list is fetched. Otherwise the cached
        // list is rotated one ad further. With neither a due refresh nor a cache, nothing changes.
        if (GeneralUtils::isNeedRequestAD(ovHomeViewControllerAdsNow(), slot->adId, channel)) {
            requestAdList(slot, 0, channel);
        } else if (auto cached = adInfoDic.find(getFocusAdvertKey(channel));
                   cached != adInfoDic.end() && !cached->second.empty()) {
            const ADNormalInfoList& ads = cached->second;
            const std::string indexKey = getFocusIndexKey(channel);
            // A missing index counts as 0. With 3 cached ads and a stored index of 2, the next ad
            // is at 0 and 0 is stored.
            const int64_t shown = showIndexDic.count(indexKey) ? showIndexDic[indexKey] : 0;
            const int64_t next = nextIndex(shown, ads.size());
            const auto ad = ads[size_t(next)];
            ad->isSended = false;
            showIndexDic[indexKey] = next;
            // A placeholder ad is replaced by a fresh list from the "more" request instead of
            // being shown. The page gets the index stored before this step, not next.
            if (ad->needMoreAd())
                requestMoreADWithPositionId(slot, 0, channel);
            else
                configViewControllerFocusADWiht({ad}, shown, channel);
        }
    }

    // ---- the body ads ----
    const auto bodySlots = OVADConfigInfo::getSubAdinfoWithChannelId(channel, OVADConfigInfo::kTypeTextbar);
    // With no body slot configured, the body lists are dropped and the page's body ads are
    // emptied, and the method ends.
    if (bodySlots.empty()) {
        removeChannelInfoAD(0, channel);
        if (auto page = adPage(channel))
            page->setBodyAdListDic({});
        return;
    }
    for (const auto& slot : bodySlots) {
        // Slots without an ad id or a channel are skipped.
        if (slot->adId.empty() || slot->channelId.empty())
            continue;
        // Each slot is checked separately, so in one refresh some slots may fetch while others
        // rotate.
        if (GeneralUtils::isNeedRequestAD(ovHomeViewControllerAdsNow(), slot->adId, channel)) {
            requestAdList(slot, 1, channel);
            continue;
        }
        auto cached = adInfoDic.find(getBodyAdvertKeyWithPostion(channel, slot->adId));
        // Without a cached list, the slot keeps whatever ad the page already holds.
        if (cached == adInfoDic.end() || cached->second.empty())
            continue;
        const ADNormalInfoList& ads = cached->second;
        const std::string indexKey = getBodyAdvertIndexKeyWith(channel, slot->adId);
        const int64_t shown = showIndexDic.count(indexKey) ? showIndexDic[indexKey] : 0;
        const int64_t next = nextIndex(shown, ads.size());
        showIndexDic[indexKey] = next;
        const auto ad = ads[size_t(next)];
        ad->isSended = false;
        if (ad->needMoreAd())
            requestMoreADWithPositionId(slot, 1, channel);
        else
            configViewControllerBodyADWihtPostion(slot->adId, ad, next, channel);
    }
}

void OVHomeViewController::requestAdList(const std::shared_ptr<OVADConfigSubInfo>& slot, unsigned type,
                                         const std::string& channel)
{
    // The reply holds only a weak reference: once the controller is gone the reply is ignored, and
    // the request never keeps the controller alive.
    auto weak = weakSelf();
    auto task = CommonNetwork::requestADListWithInfo(
        slot, type, false, [weak, slot, type, channel](std::shared_ptr<ADNormalList> list) {
            auto home = weak.lock();
            if (!home)
                return;
            // A null list is treated like an empty one.
            const ADNormalInfoList ads = list ? list->adInfoList() : ADNormalInfoList();
            if (type == 0)
                home->focusListArrived(slot, ads, channel);
            else
                home->bodyListArrived(slot, ads, channel);
        });
    // The task is registered with the controller's operations; a null task is not added.
    if (task)
        ViewControllerBase::addOperation(*this, task);
}

void OVHomeViewController::focusListArrived(const std::shared_ptr<OVADConfigSubInfo>& slot, const ADNormalInfoList& ads,
                                            const std::string& channel)
{
    const std::string indexKey = getFocusIndexKey(channel);
    // An empty reply drops the channel's header lists and hands the page an empty header list,
    // along with the stored index.
    if (ads.empty()) {
        const int64_t shown = showIndexDic.count(indexKey) ? showIndexDic[indexKey] : 0;
        removeChannelInfoAD(1, channel);
        configViewControllerFocusADWiht({}, shown, channel);
        return;
    }
    const auto& first = ads.front();
    first->isSended = false;
    // A fresh list restarts the rotation at 0, so the next refresh without expiry shows the ad at
    // index 1 (with more than one ad).
    showIndexDic[indexKey] = 0;
    if (first->needMoreAd())
        requestMoreADWithPositionId(slot, 0, channel);
    else
        configViewControllerFocusADWiht({first}, 0, channel);
    // The start time is saved under the same ad id and channel that isNeedRequestAD is asked
    // about. Then the whole list is cached, even when its first ad was a placeholder.
    GeneralUtils::saveADbeginTime(ovHomeViewControllerAdsNow(), slot->adId, channel);
    adInfoDic[getFocusAdvertKey(channel)] = ads;
}

void OVHomeViewController::bodyListArrived(const std::shared_ptr<OVADConfigSubInfo>& slot, const ADNormalInfoList& ads,
                                           const std::string& channel)
{
    const std::string indexKey = getBodyAdvertIndexKeyWith(channel, slot->adId);
    if (ads.empty()) {
        // an empty reply drops every body list of the channel, not only this slot's
        removeChannelInfoAD(0, channel);
        const int64_t shown = showIndexDic.count(indexKey) ? showIndexDic[indexKey] : 0;
        configViewControllerBodyADWihtPostion(slot->adId, nullptr, shown, channel);
        return;
    }
    // Computed before any hand-over. When the slot is not cacheable, its first ad is still shown,
    // but later refreshes find no cached list for it.
    auto cacheable = createrBodyADDicWithArray(ads, *slot);
    const auto& first = ads.front();
    first->isSended = false;
    showIndexDic[indexKey] = 0;
    if (first->needMoreAd())
        requestMoreADWithPositionId(slot, 1, channel);
    else
        configViewControllerBodyADWihtPostion(slot->adId, first, 0, channel);
    GeneralUtils::saveADbeginTime(ovHomeViewControllerAdsNow(), slot->adId, channel);
    if (!cacheable.empty())
        adInfoDic[getBodyAdvertKeyWithPostion(channel, slot->adId)] = cacheable.begin()->second;
}

void OVHomeViewController::requestMoreADWithPositionId(const std::shared_ptr<OVADConfigSubInfo>& slot, unsigned type,
                                                       const std::string& channel)
{
    auto weak = weakSelf();
    // The true flag selects the "more" request. Its reply is neither cached nor does it move the
    // stored index.
    auto task = CommonNetwork::requestADListWithInfo(
        slot, type, true, [weak, slot, type, channel](std::shared_ptr<ADNormalList> list) {
            auto home = weak.lock();
            if (!home)
                return;
            const ADNormalInfoList ads = list ? list->adInfoList() : ADNormalInfoList();
            auto page = home->adPage(channel);
            // A body reply is dropped when the channel's page is not showing. An empty reply
            // clears the slot's ad on the page. Only a non-empty reply sets the page's body index,
            // taken from the stored index.
            if (type == 1) {
                if (!page)
                    return;
                const std::string indexKey = getBodyAdvertIndexKeyWith(channel, slot->adId);
                page->setAdvertListDicWithPostion(slot->adId, ads.empty() ? nullptr : ads.front());
                if (!ads.empty())
                    page->bodyAdvertIndex =
                        int32_t(home->showIndexDic.count(indexKey) ? home->showIndexDic[indexKey] : 0);
            } else if (ads.empty()) {
                if (page)
                    page->setFocusAdvertList({});
            } else {
                const std::string indexKey = getFocusIndexKey(channel);
                // A non-empty header reply hands over only its first ad. The hand-over checks the
                // page again through adPage.
                home->configViewControllerFocusADWiht(
                    {ads.front()}, home->showIndexDic.count(indexKey) ? home->showIndexDic[indexKey] : 0, channel);
            }
        });
    if (task)
        ViewControllerBase::addOperation(*this, task);
}
