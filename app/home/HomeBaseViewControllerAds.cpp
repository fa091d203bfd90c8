// The feed ads of a list page: the header ad merged into the carousel's list, the body
// ads placed among the rows at their slots, and the carousel's ad exposures.
#include <algorithm>
#include <climits>

#include "app/api/CommonNetwork.h"
#include "app/foundation/AppState.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OVDisplayer.h"
#include "app/foundation/OVFocusBottomView.h"
#include "app/foundation/OVFocusTopView.h"
#include "app/foundation/OVTableView.h"
#include "app/foundation/ScreenMode.h"
#include "app/home/HomeBaseViewController.h"
#include "app/model/ADNormalInfo.h"
#include "app/model/OVADConfigInfo.h"
#include "app/model/OVADConfigSubInfo.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVHomeTopicInfo.h"
#include "platform/base/DeviceProfile.h"

namespace {

// The carousel counts as shown while the list is scrolled less than its height.
double carouselHeight()
{
    const auto profile = base::DeviceProfile::current();
    if (ScreenMode::isMode(profile, 1242, 2208))
        return 233;
    if (ScreenMode::isMode(profile, 750, 1334) || ScreenMode::isMode(profile, 1125, 2001))
        return 211;
    return 180;
}

} // namespace

// Replaces the carousel's ad list. The first ad of the previous list is taken out of the header
// list, the new ads are merged in by their positions, and each new ad is marked unsent before the
// carousel reloads.
void HomeBaseViewController::setFocusAdvertList(const std::vector<std::shared_ptr<ADNormalInfo>>& list)
{
    if (!focusAdvertList.empty()) {
        // The lookup in the header list is by pointer identity. An ad that is not found there is
        // simply left alone.
        const std::shared_ptr<base::Object> previous = focusAdvertList.front();
        auto at = std::find(m_headerList.begin(), m_headerList.end(), previous);
        if (at != m_headerList.end())
            m_headerList.erase(at);
    }
    focusAdvertList = list;
    // Passing true clears isSended on every ad of the new list, so each one is exposed afresh.
    setCurrentHeadAdSended(true);
    insertFocusAdvert();
    reloadDisplayer();
}

void HomeBaseViewController::insertFocusAdvert()
{
    // a mixed channel has no carousel
    if (focusAdvertList.empty() || homeAdapter()->isMixChannel())
        return;
    // Ads go in one by one in list order, so each insert shifts the places that later ads land on.
    // Example: with 4 header items, an ad at position 3 goes in at index 2 and the list becomes 5;
    // a following ad at position 9 is appended.
    for (const auto& ad : focusAdvertList) {
        const int64_t position = ad->position();
        // Positions are 1-based. A position of 0 or less, or one past the end of the current list,
        // makes the ad go at the end.
        if (position >= 1 && size_t(position - 1) < m_headerList.size())
            m_headerList.insert(m_headerList.begin() + (position - 1), ad);
        else
            m_headerList.push_back(ad);
    }
}

// With true, every ad of the list is marked unsent. With false, only the ad at focusAdvertIndex is
// marked sent and all the others unsent; an index outside the list leaves every flag as it was.
void HomeBaseViewController::setCurrentHeadAdSended(bool sended)
{
    if (sended) {
        for (const auto& ad : focusAdvertList)
            ad->isSended = false;
        return;
    }
    if (focusAdvertIndex < 0 || size_t(focusAdvertIndex) >= focusAdvertList.size())
        return;
    for (size_t i = 0; i < focusAdvertList.size(); ++i)
        focusAdvertList[i]->isSended = i == size_t(focusAdvertIndex);
}

void HomeBaseViewController::setBodyAdListDic(const std::map<std::string, std::shared_ptr<ADNormalInfo>>& dic)
{
    bodyAdListDic = dic;
    insertBodyAd();
    tableView()->reloadData();
}

// A non-null ad with a key stores or replaces that slot's ad, and a null ad with a key removes it.
// An ad with an empty key changes nothing, but the rows are still rebuilt and reloaded.
void HomeBaseViewController::setAdvertListDicWithPostion(const std::string& key,
                                                         const std::shared_ptr<ADNormalInfo>& ad)
{
    if (!ad && key.empty())
        return;
    if (ad && !key.empty())
        bodyAdListDic[key] = ad;
    else if (!key.empty())
        bodyAdListDic.erase(key);
    insertBodyAd();
    tableView()->reloadData();
}

void HomeBaseViewController::insertBodyAd()
{
    // The rows are rebuilt into a fresh list, and every ad row already present is dropped first,
    // so calling this again never stacks ads.
    auto rows = std::make_shared<HomeList>();
    rows->reserve(m_bodyList->size() + bodyAdListDic.size());
    for (const auto& entry : *m_bodyList)
        if (!dynamic_cast<const ADNormalInfo*>(entry.get()))
            rows->push_back(entry);
    // Slots are placed in the order the config returns them. Each insert shifts later rows, so
    // later slot indexes count the ads placed before them.
    for (const auto& slot : OVADConfigInfo::getSubAdinfoWithChannelId(m_channelId, OVADConfigInfo::kTypeTextbar)) {
        // the marker's place, after the ads already placed
        int64_t flag = INT_MAX;
        for (size_t i = 0; i < rows->size(); ++i)
            if (HomeListFlag::isFlag((*rows)[i].get())) {
                flag = int64_t(i);
                break;
            }
        // A missing slot index becomes 0, and the slot is then skipped.
        const int64_t index = int32_t(slot->index.value_or(0));
        if (index <= 0 || slot->adId.empty())
            continue;
        auto ad = bodyAdListDic.find(slot->adId);
        if (ad == bodyAdListDic.end() || !ad->second)
            continue;
        // the 1-based row, the marker not counted when it lies before it
        const int64_t target = index - 1 > flag ? index : index - 1;
        // A target equal to the row count appends the ad; any target further out skips the slot.
        if (target > int64_t(rows->size()))
            continue;
        rows->insert(rows->begin() + target, ad->second);
    }
    m_bodyList = std::move(rows);
    homeAdapter();
}

void HomeBaseViewController::displayerDidDisplayImageWithIndex(VTDisplayer& shown, int64_t index)
{
    if (&shown != m_displayer.get() || index < 0 || size_t(index) >= m_headerList.size())
        return;
    // The title comes from the item's type: info and topic items use their title, ads use their
    // text, and any other type gets an empty title.
    const auto& item = m_headerList[size_t(index % int64_t(m_headerList.size()))];
    std::string title;
    if (auto info = std::dynamic_pointer_cast<OVHomeInfo>(item))
        title = info->title();
    else if (auto topic = std::dynamic_pointer_cast<OVHomeTopicInfo>(item))
        title = topic->title();
    else if (auto ad = std::dynamic_pointer_cast<ADNormalInfo>(item))
        title = ad->text();
    m_displayer->bottomView()->setFocusInfo(item);
    m_displayer->topView()->setText(title);

    // exposures: an outside ad service's addresses each time; our ads while the carousel
    // shows and the application is in front
    if (auto info = std::dynamic_pointer_cast<OVHomeInfo>(item)) {
        // Items with any other click kind send no impressions here.
        const std::string kind = info->meb_clickType();
        if (kind == "gin" || kind == "gout")
            if (auto addresses = GeneralUtils::stringChangeToArray(info->meb_impressions()))
                for (const auto& address : *addresses)
                    CommonNetwork::ADImpressions(address);
    } else if (auto ad = std::dynamic_pointer_cast<ADNormalInfo>(item)) {
        auto state = AppState::current();
        // When no AppState exists, the application counts as being in front.
        const bool inFront = !(state && state->isAppRunningInBack);
        // Example: on the default profile the height is 180, so an offset of 150 reports the ad
        // and an offset of 200 does not.
        if (tableView()->contentOffset().y < carouselHeight() && inFront)
            HomePageAdapter::reportImpression(*ad);
    }
}
