// Loading a channel's rows: the stored rows first, then the server's list by refresh kind
// (0 first load, 1 newer items, 2 more after the last one), into the kept rows and the
// page of that channel while it shows.
#include "app/api/CommonNetwork.h"
#include "app/api/NetFailure.h"
#include "app/foundation/AppState.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/home/OVHomeViewController.h"
#include "app/model/FMRecommendBody.h"
#include "app/model/FMRecommendHeader.h"
#include "app/model/OVChannelInfo.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVHomeTopicInfo.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/model/OVWeMediaInfo.h"
#include "platform/net/Task.h"
#include "platform/ui/TopMessage.h"

namespace {

// How long after a first list arrives channel "20" puts its search bar away.
constexpr double kHiddenSearchBarDelay = 0.4;

// The show types whose lists come from the topic model and the topic request; loadLocalData and
// requestHomeInfo both branch on this test, so a type added here changes both the stored source
// and the server call.
bool isTopicType(const std::string& type)
{
    return type == "cmpptopic" || type == "focus" || type == "lianbo";
}

// Copies the item pointers into a HomeList, so the list shares its items with the source vector
// rather than copying them.
template <class T> HomeList toHomeList(const std::vector<std::shared_ptr<T>>& items)
{
    return HomeList(items.begin(), items.end());
}

// Entries marked as flags become the object HomeListFlag::shared() returns instead of their info,
// so every list holds that same marker pointer; every other entry carries its info.
HomeList toHomeList(const std::vector<OVHomeListEntry>& entries)
{
    HomeList list;
    list.reserve(entries.size());
    for (const auto& entry : entries)
        list.push_back(entry.isFlag() ? HomeListFlag::shared() : std::shared_ptr<base::Object>(entry.info));
    return list;
}

// The item id of a list entry (none for ads, cards and the marker).
std::optional<std::string> itemIdOf(const base::Object* entry)
{
    if (auto* info = dynamic_cast<const OVHomeInfo*>(entry))
        return info->itemId();
    if (auto* topic = dynamic_cast<const OVHomeTopicInfo*>(entry))
        return topic->itemId();
    // Ads, cards and the marker end here, so when listArrived compares the last row with lastId, a
    // page ending in one of them never counts as the end of the list.
    return std::nullopt;
}

// The message noNetwork shows at the top of the screen.
const char* kNoNetwork = "无网络连接，请检查您的网络";

} // namespace

// Fills the kept rows from the store for each ordered channel, so a page can show them before any
// request. A channel with an empty stored body or header gets no new map entry for it, and
// whatever was already kept under that id stays.
void OVHomeViewController::loadLocalData()
{
    for (const auto& channel : OVChannelInfo::getOrderedChannedls()) {
        const std::string id = channel->channelId();
        const std::string type = channel->showType();
        // Channels without an id never get kept rows.
        if (id.empty())
            continue;
        HomeList body, header;
        if (isTopicType(type)) {
            body = toHomeList(OVHomeTopicInfo::getBodyListWithChannelId(id, type));
            header = toHomeList(OVHomeTopicInfo::getHeaderListWithChannelId(id, type));
        } else if (type == "fm") {
            body = toHomeList(FMRecommendBody::getFMRecommendBodyInfos());
            header = toHomeList(FMRecommendHeader::getFMRecommendHeader());
        } else {
            body = toHomeList(OVHomeInfo::getBodyListWithChannelId(id, type));
            header = toHomeList(OVHomeInfo::getHeaderListWithChannelId(id, type));
            // Column channels also load stored self-media accounts, always from category "5", and
            // keep them under this channel's id only when there are some.
            if (type == "column") {
                auto accounts = OVWeMediaInfo::getWeMediaListWithChannelId("5");
                if (!accounts.empty())
                    channelWeMediaInfo[id] = accounts;
            }
        }
        // The body is wrapped in a shared const list so the map and the page can hold the same
        // rows without copying.
        if (!body.empty())
            channelBodyInfo[id] = std::make_shared<const HomeList>(std::move(body));
        if (!header.empty())
            channelHeaderInfo[id] = std::move(header);
    }
}

// Asks for the current channel with an empty last id; the topic request then gets no last id at
// all.
void OVHomeViewController::requestHomeDataWith(unsigned refreshType)
{
    requestHomeInfo(channelId(), std::string(), refreshType);
}

// Clears the waiting view at once, then hides the refresh view half a second later with state 1,
// the state listArrived uses for a failed load. The delayed call goes through a weak pointer, so a
// closed controller or a page no longer shown is skipped.
void OVHomeViewController::noNetwork(const std::string& id, unsigned refreshType)
{
    if (auto page = pageShowing(id))
        page->updateWaitingView();
    ui::TopMessage::show(kNoNetwork, ui::TopMessageType::Message);
    auto weak = weakSelf();
    GeneralUtils::methodAfterDelayRunWithTime(0.5, [weak, id, refreshType] {
        if (auto home = weak.lock())
            if (auto page = home->pageShowing(id))
                page->hiddenTableRefreshView(refreshType, 1);
    });
}

// Picks the request by the show type of the channel at the current index, not by looking up id:
// topic types, fm, or the general home list. Every reply goes to listArrived, and the new task
// handle replaces the one in homeDataTask.
void OVHomeViewController::requestHomeInfo(const std::string& id, const std::string& lastId, unsigned refreshType)
{
    auto channel = channelAtCurrentIndex();
    const std::string type = channel ? channel->showType() : std::string();
    if (auto page = pageShowing(id)) {
        // Column pages show their waiting views only on a first load (refreshType 0), and then
        // both the data and the self-media ones; every other type shows its waiting view on each
        // request.
        if (type != "column") {
            page->updateWaitingView();
        } else if (refreshType == 0) {
            page->updateDataWaitingView();
            page->updateWeMediaWaitingView();
        }
    }
    // Offline, no request is made and the refresh view is closed by noNetwork.
    if (!DeviceInfo::isNetWorkAvaliable()) {
        noNetwork(id, refreshType);
        return;
    }
    auto weak = weakSelf();
    // Topic replies pass topic = true, which makes listArrived skip the search-bar hiding and the
    // column waiting view.
    if (isTopicType(type)) {
        homeDataTask = CommonNetwork::requestTopicListWithShowType(
            type, refreshType, id, lastId.empty() ? std::nullopt : std::optional<std::string>(lastId),
            [weak, id, channel, lastId, refreshType](auto body, auto header, std::optional<std::string> failure) {
                // A reply that arrives after the controller is gone is dropped. bodyGiven is true
                // only when there is no failure, so a failed reply never replaces the kept body.
                if (auto home = weak.lock())
                    home->listArrived(id, channel, lastId, refreshType,
                                      std::make_shared<const HomeList>(toHomeList(body)), !failure, toHomeList(header),
                                      failure, true);
            });
    } else if (type == "fm") {
        // The fm request carries no channel id and no last id, only the refresh kind.
        homeDataTask = CommonNetwork::requestRecommendFM(
            nullptr, refreshType,
            [weak, id, channel, lastId, refreshType](auto body, auto header, std::optional<std::string> failure) {
                if (auto home = weak.lock())
                    home->listArrived(id, channel, lastId, refreshType,
                                      std::make_shared<const HomeList>(toHomeList(body)), !failure, toHomeList(header),
                                      failure, false);
            });
    } else {
        homeDataTask = CommonNetwork::requestHomeDataWithId(
            id, refreshType, type, lastId, false,
            [weak, id, channel, lastId, refreshType](auto body, auto header, std::optional<std::string> failure) {
                if (auto home = weak.lock())
                    home->listArrived(id, channel, lastId, refreshType,
                                      std::make_shared<const HomeList>(toHomeList(body)), !failure, toHomeList(header),
                                      failure, false);
            });
    }
}

// Applies one reply. A cancel only closes the refresh view. A request error keeps the kept rows
// and tells the page. Any other reply replaces the kept body when one was given, and replaces or
// removes the kept header. After that it marks the channel as requested, asks for feed ads, and
// closes the refresh view with state 0 (more to come), 1 (failed) or 2 (end of list).
void OVHomeViewController::listArrived(const std::string& id, const std::shared_ptr<OVChannelInfo>& channel,
                                       const std::string& lastId, unsigned refreshType,
                                       std::shared_ptr<const HomeList> body, bool bodyGiven, const HomeList& header,
                                       const std::optional<std::string>& failure, bool topic)
{
    auto page = pageShowing(id);
    // failure is compared by value with the NetFailure constants; a reply without a failure
    // matches neither.
    if (failure == NetFailure::RequestCancel) {
        if (page)
            page->hiddenTableRefreshView(refreshType, 1);
        return;
    }
    const bool requestError = failure == NetFailure::RequestError;
    // A paging failure closes the pull view at once with state 1; other failures show the
    // has-newest view instead.
    if (requestError) {
        if (page && refreshType != 2)
            page->showIsHaveNewsetInfoView();
        else if (page)
            page->hiddenTableRefreshView(2, 1);
    } else {
        // Any other failure has bodyGiven false, so the kept body stays, while the header below is
        // still taken from the reply.
        if (bodyGiven) {
            channelBodyInfo[id] = body;
            if (page) {
                // Paging and first or newer loads use different page setters, but both get the
                // same list that is now kept in channelBodyInfo.
                if (refreshType == 2)
                    page->setPullBodyList(body);
                else
                    page->setBodyList(body);
                // a new first list puts channel "20"'s search bar away once its rows show
                if (!topic && refreshType <= 1) {
                    // The page is held weakly, so a page dismissed within the 0.4 s delay is
                    // skipped.
                    std::weak_ptr<HomeBaseViewController> weakPage = page;
                    GeneralUtils::methodAfterDelayRunWithTime(kHiddenSearchBarDelay, [weakPage] {
                        if (auto shown = weakPage.lock())
                            shown->hiddenSearchBar();
                    });
                }
            }
        }
        // An empty header removes the kept one instead of leaving it, so the page and the kept
        // rows agree.
        if (!header.empty())
            channelHeaderInfo[id] = header;
        else
            channelHeaderInfo.erase(id);
        if (page)
            page->setHeaderList(header);
    }
    // A "mix" channel counts as requested only when its body has rows; other channels also count
    // when only the header has rows. For example, a mix reply with an empty body and two header
    // items leaves hasRequestDic unset.
    const bool hasBody = bodyGiven && !body->empty();
    if (channel && (channel->showType() == "mix" ? hasBody : hasBody || !header.empty()))
        hasRequestDic[id] = true;
    // the feed ads, after a first load or a pull-down (never during store review); they are
    // the shown channel's, so a late reply of another channel leaves them (and its rows) be
    auto app = AppState::current();
    // Paging never asks for ads, and a reply for a channel no longer current asks for none.
    if (refreshType != 2 && !(app && app->isRealInReview) && id == channelId())
        requestAdvertInfo();
    if (!page)
        return;
    if (!topic && channel && channel->showType() == "column")
        page->updateDataWaitingView();
    else
        page->updateWaitingView();
    // For example, paging after lastId "a7" with a reply whose last row has id "a7" gives 2
    // (nothing new); an empty reply body gives 1; a last row with another id gives 0.
    unsigned state;
    if (refreshType <= 1) {
        // a failed load is told as failed, not as the end of the list
        state = requestError ? 1 : bodyGiven ? 0 : 2;
    } else if (!bodyGiven || body->empty()) {
        state = 1;
    } else if (itemIdOf(body->back().get()) == std::optional<std::string>(lastId)) {
        state = 2;
    } else {
        state = requestError ? 1 : 0;
    }
    page->hiddenTableRefreshView(refreshType, state);
}

// Loads the self-media accounts for the current channel, always from category "5" with the user id
// when logged in. A non-empty reply replaces the kept accounts and sets hasRequestDic under
// "weMedia_" plus the id. The task handle replaces the one in weMediaDataTask.
void OVHomeViewController::requestHomeWeMediaData(unsigned refreshType)
{
    auto channel = channelAtCurrentIndex();
    const std::string id = channel ? channel->channelId() : std::string();
    if (auto page = pageShowing(id))
        page->updateWeMediaWaitingView();
    if (!DeviceInfo::isNetWorkAvaliable()) {
        noNetwork(id, refreshType);
        return;
    }
    // The network check and waiting view come first, so non-column channels also get them before
    // this return.
    if (!channel || channel->showType() != "column")
        return;
    std::string userId;
    // Logged out, or logged in without a stored user, the request goes with an empty user id.
    if (OVLoginUserInfo::isLogin())
        if (auto user = OVLoginUserInfo::getCurrentLoginUserInfo())
            userId = user->userId();
    auto weak = weakSelf();
    weMediaDataTask = CommonNetwork::requestWeMediaListWithWeMediaCId(
        "5", 1, userId, "", "", refreshType, false,
        [weak, id](std::optional<std::vector<std::shared_ptr<OVWeMediaInfo>>> accounts, std::optional<std::string>) {
            auto home = weak.lock();
            if (!home)
                return;
            auto page = home->pageShowing(id);
            // A failed or empty reply keeps the previous accounts, but the waiting and failed
            // views are still refreshed below.
            if (accounts && !accounts->empty()) {
                home->channelWeMediaInfo[id] = *accounts;
                home->hasRequestDic["weMedia_" + id] = true;
                if (page)
                    page->setWeMediaList(*accounts);
            }
            if (page) {
                page->updateWeMediaWaitingView();
                page->updateWeMediaLoadFailedView();
            }
        });
}
