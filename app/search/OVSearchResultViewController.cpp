/*
 * Runs one search page. For the current keyWord it first fetches matching accounts, then a page of
 * videos, and shows them in the result table; when both lists are empty it shows the
 * recommended-keyword grid instead. Each request captures m_generation and a weak page pointer,
 * and dropRunningSearch bumps the generation and cancels m_tasks, so callbacks of an earlier
 * search return without touching the page. requestPage starts at 1 for a new keyword and grows
 * after each non-empty video page, while load-more fetches videos only. Taps in the table come
 * back through the OVSearchResultTableViewDelegate methods, and isSubscribeReq lets only one
 * follow change run at a time.
 */
#include "app/search/OVSearchResultViewController.h"

#include "app/api/CommonNetwork.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/OVRefreshFooter.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/model/OVSearchResult.h"
#include "app/model/OVSearchVideo.h"
#include "app/model/OVWeMediaInfo.h"
#include "app/search/OVSearchNoResultCollection.h"
#include "app/search/OVSearchWemediaViewController.h"
#include "app/search/SearchLook.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/IntelligentLogInfo.h"
#include "app/stats/OVLogsObject.h"
#include "app/wemedia/ViewControllerBaseSubscribe.h"
#include "app/wemedia/WeMediaViewController.h"
#include "platform/net/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TopMessage.h"

using namespace SearchLook;

namespace {

// Action log event codes; each is passed to OVLogsObject::sendActionLogEventType by one handler
// below.
constexpr int kResultCancelEvent = 112;
constexpr int kResultSearchEvent = 113;
constexpr int kWeMediaEvent = 118;
constexpr int kAllWeMediaEvent = 119;
constexpr int kResultPullMoreEvent = 178;
// Taken off the screen height in every result frame.
constexpr double kResultBars = 64;
// A first page of more videos than this offers the next one.
constexpr size_t kMoreAfter = 17;
constexpr const char* kResultOfflineMessage = "网络未连接，请检查网络设置";
constexpr const char* kResultBlankMessage = "请输入关键词";

// Empty when nobody is signed in; the account search still runs with it.
std::string currentUserId()
{
    auto user = OVLoginUserInfo::getCurrentLoginUserInfo();
    return user ? user->userId() : std::string();
}

// Full width, with the bars and the given keyboard height taken off; 0 gives the frame with no
// keyboard. On a 667-point screen with a 216-point keyboard, the height is 667 - 64 - 216 = 387.
ui::Rect resultFrame(double keyboard)
{
    return ui::Rect(0, 0, screenW(), screenH() - kResultBars - keyboard);
}

} // namespace

OVSearchResultViewController::OVSearchResultViewController() = default;

OVSearchResultViewController::~OVSearchResultViewController()
{
    // Cancels whatever is still running when the page goes. The weak captures would drop those
    // callbacks anyway, since the lock fails.
    for (const auto& task : m_tasks)
        if (task)
            task->cancel();
}

std::weak_ptr<OVSearchResultViewController> OVSearchResultViewController::weakSelf()
{
    // Requires the page to be owned by a shared_ptr, as shared_from_this does.
    return std::static_pointer_cast<OVSearchResultViewController>(shared_from_this());
}

std::shared_ptr<OVSearchResultTableView> OVSearchResultViewController::resultTableView()
{
    // Made once, on first use. The page is both the request delegate of the refresh views and the
    // search delegate, so it must derive from both.
    if (m_resultTableView)
        return m_resultTableView;
    auto self = weakSelf().lock();
    m_resultTableView = OVSearchResultTableView::initWithFrame(
        resultFrame(0), ui::TableViewStyle::Grouped,
        std::weak_ptr<OVTableRequestDelegate>(std::static_pointer_cast<OVTableRequestDelegate>(self)));
    m_resultTableView->searchDelegate = std::static_pointer_cast<OVSearchResultTableViewDelegate>(self);
    return m_resultTableView;
}

std::shared_ptr<OVSearchNoResultCollection> OVSearchResultViewController::noResultView()
{
    // Made once, with the two-per-row keyword layout.
    if (!m_noResultView)
        m_noResultView = OVSearchNoResultCollection::make(resultFrame(0), OVSearchNoResultCollection::keywordLayout());
    return m_noResultView;
}

void OVSearchResultViewController::viewDidLoad()
{
    OVSearchBaseController::viewDidLoad();
    view()->setBackgroundColor(rgb(238, 238, 238));
    // Both views stay hidden until the first answer decides which one shows.
    requestPage = 1;
    view()->addSubview(resultTableView());
    view()->addSubview(noResultView());
    resultTableView()->setHidden(true);
    noResultView()->setHidden(true);
    // A tapped keyword starts a full new search for that word through
    // requestSearchResultByKeyWord.
    noResultView()->setRecommendKeys(recommendKeys);
    auto weak = weakSelf();
    noResultView()->setSelectBlock([weak](const std::string& keyword) {
        if (auto page = weak.lock())
            page->requestSearchResultByKeyWord(keyword);
    });
    // The first search runs with whatever keyWord the page was given before it loaded.
    requestSearchWeMediaInfos();
}

void OVSearchResultViewController::viewWillAppear(bool animated)
{
    OVSearchBaseController::viewWillAppear(animated);
    // The page id that is logged depends on whether any results are already held.
    OVLogsObject::beginShowPage(!searchWedias.empty() || !searchVideos.empty() ? kPageId : kEmptyPageId);
    failView()->loadFailDelegate = std::static_pointer_cast<OVLoadDataFailViewDelegate>(weakSelf().lock());
    // Appearing while a follow change is flagged skips one follow-state refresh and clears the
    // flag; every other appearance re-reads the follow states.
    if (!isSubscribeReq)
        refreshWemediaInForLoginer();
    isSubscribeReq = false;
}

void OVSearchResultViewController::viewWillDisappear(bool animated)
{
    OVSearchBaseController::viewWillDisappear(animated);
    resignBarWhileEditing();
    failView()->loadFailDelegate.reset();
    // closing the page ends its search
    if (isMovingFromParentViewController() || isBeingDismissed())
        dropRunningSearch();
    OVLogsObject::sendPageLogForOtherPage();
}

void OVSearchResultViewController::resignBarWhileEditing()
{
    auto bar = searchBar();
    if (bar->textField()->isFirstResponder())
        bar->resignFirstResponder();
}

void OVSearchResultViewController::dropRunningSearch()
{
    // Any callback that captured the old generation now returns early.
    ++m_generation;
    // The list is taken out and emptied before the cancels run, so afterwards m_tasks holds
    // nothing from the dropped search.
    auto tasks = std::move(m_tasks);
    m_tasks.clear();
    for (const auto& task : tasks)
        if (task)
            task->cancel();
    // a load-more under way is over
    if (m_resultTableView && m_resultTableView->footerView)
        m_resultTableView->footerView->endRefreshing();
}

// ---- searching ---------------------------------------------------------------------------------

void OVSearchResultViewController::requestSearchResultByKeyWord(const std::string& text)
{
    // The cut keyword is the one that is saved, searched and put back in the bar.
    const std::string keyword = keywordCut(text);
    saveSearchRecord(keyword);
    keyWord = keyword;
    searchBar()->setText(keyword);
    requestPage = 1;
    searchBar()->resignFirstResponder();
    changeCancleButtonTitle();
    // Runs before the new request, so answers for the previous keyword cannot land on this one.
    dropRunningSearch();
    requestSearchWeMediaInfos();
    IntelligentLogInfo::sendIntelligetnLoginfoForRuradUdadiSearchWithKeyWord(keyword);
}

void OVSearchResultViewController::requestSearchWeMediaInfos()
{
    // Offline, the fail view shows and nothing is requested. Its retry comes back through
    // freshCurrentRequestByOVLoadDataFailView.
    if (!DeviceInfo::isNetWorkAvaliable()) {
        showLoadFailViewForDefault();
        return;
    }
    hiddenLoadFailView();
    resultTableView()->setFooterViewIsHidden(false);
    // Only a first page clears the key-match list and shows the waiting view.
    if (requestPage == 1) {
        setKeyMatchArray(std::nullopt);
        keyMatchTableView()->setHidden(true);
        showWaitingView();
    }
    auto weak = weakSelf();
    const uint64_t generation = m_generation;
    auto task = CommonNetwork::requestSearchWeMediaWithKeyWord(
        keyWord, currentUserId(), kPageSize, "",
        [weak, generation](std::optional<std::vector<std::shared_ptr<OVWeMediaInfo>>> accounts, bool success) {
            auto page = weak.lock();
            if (!page || page->m_generation != generation)
                return;
            // A failed or missing answer still goes on, with no accounts.
            page->afterRequestSearchWeMediaInfo(accounts ? *accounts : std::vector<std::shared_ptr<OVWeMediaInfo>>(),
                                                success);
        });
    if (task)
        m_tasks.push_back(task);
}

void OVSearchResultViewController::afterRequestSearchWeMediaInfo(
    const std::vector<std::shared_ptr<OVWeMediaInfo>>& accounts, bool success)
{
    searchWedias.clear();
    // Null accounts are dropped. On failure searchWedias stays empty, and the videos are still
    // fetched.
    if (success)
        for (const auto& account : accounts)
            if (account)
                searchWedias.push_back(account);
    requestSearchVideoInfos();
}

void OVSearchResultViewController::requestSearchVideoInfos()
{
    // Finished tasks are pruned here, so m_tasks does not grow with each page.
    std::erase_if(m_tasks, [](const auto& task) { return !task || task->state() == net::Task::State::Completed; });
    auto weak = weakSelf();
    const uint64_t generation = m_generation;
    auto task = CommonNetwork::requestSearchResultVideoListByKeyWord(
        keyWord, int(requestPage), [weak, generation](std::shared_ptr<OVSearchResult> result, bool success) {
            auto page = weak.lock();
            if (!page || page->m_generation != generation)
                return;
            page->afterReuestSeachVideoList(result, success);
        });
    if (task)
        m_tasks.push_back(task);
}

void OVSearchResultViewController::afterReuestSeachVideoList(const std::shared_ptr<OVSearchResult>& result,
                                                             bool success)
{
    hiddenWaitingView();
    auto table = resultTableView();
    if (requestPage == 1) {
        // For a new keyword, the old list scrolls to the top before its videos are dropped, and
        // only when a first row exists to scroll to.
        if (!searchVideos.empty() && table->numberOfSections() > 0 && table->numberOfRowsInSection(0) > 0)
            table->scrollToRowAtIndexPath(ui::IndexPath(0, 0), ui::TableViewScrollPosition::Top, false);
        searchVideos.clear();
    }
    // On failure the retry view shows; a first page has already lost its old videos at this point.
    if (!success) {
        showLoadFailViewForRetry();
        return;
    }
    auto footer = table->footerView;
    if (footer)
        footer->endRefreshing();
    // A non-empty page is appended and moves requestPage on. An empty page marks the footer as
    // having no more data and leaves requestPage as it was.
    if (result && !result->videoitems.empty()) {
        for (const auto& video : result->videoitems)
            if (video)
                searchVideos.push_back(video);
        if (requestPage == 1) {
            // Only the first page decides the footer. With 18 videos it stays, to offer more; with
            // 17 or fewer it is marked done and hidden.
            if (searchVideos.size() > kMoreAfter) {
                table->setFooterViewIsHidden(false);
            } else {
                if (table->footerView)
                    table->footerView->endRefreshingWithNoMoreData();
                table->setFooterViewIsHidden(true);
            }
        }
        ++requestPage;
    } else if (table->footerView) {
        table->footerView->endRefreshingWithNoMoreData();
    }
    // Accounts alone are enough to show the table; the keyword grid shows only when both lists are
    // empty.
    if (!searchWedias.empty() || !searchVideos.empty()) {
        reloadSearchTableView();
        OVLogsObject::currentPage(kPageId);
    } else {
        reloadNoSearchView();
        OVLogsObject::currentPage(kEmptyPageId);
    }
}

// Builds the sections in order: accounts first when there are any, then videos. Accounts without
// videos get the single no-video entry as section 1 and no footer. Titles and data are pushed in
// pairs, so both lists have the same length. The page's sectionTitles must hold at least two
// entries, the account title and then the video title.
void OVSearchResultViewController::reloadSearchTableView()
{
    std::vector<std::string> titles;
    std::vector<OVSearchResultTableView::Section> data;
    unsigned type = OVSearchResultTableView::VideosOnly;
    auto table = resultTableView();
    if (!searchWedias.empty()) {
        titles.push_back(sectionTitles[0]);
        data.emplace_back(searchWedias);
        if (searchVideos.empty()) {
            titles.push_back(sectionTitles[1]);
            data.emplace_back(std::vector<std::string>{OVSearchResultTableView::kNoVideoEntry});
            table->setFooterViewIsHidden(true);
            type = OVSearchResultTableView::WeMediaOnly;
        }
    }
    if (!searchVideos.empty()) {
        titles.push_back(sectionTitles[1]);
        data.emplace_back(searchVideos);
        // Both lists give WeMediaAndVideos and videos alone give VideosOnly; accounts alone keep
        // the WeMediaOnly set above.
        type = searchWedias.empty() ? OVSearchResultTableView::VideosOnly : OVSearchResultTableView::WeMediaAndVideos;
    }
    table->setSectionTitles(std::move(titles));
    table->setResultData(std::move(data));
    table->setResultType(type);
    table->reloadData();
    table->setHidden(false);
    noResultView()->setHidden(true);
    keyMatchTableView()->setHidden(true);
    bgView()->setHidden(true);
}

void OVSearchResultViewController::reloadNoSearchView()
{
    auto table = resultTableView();
    table->setResultData({});
    table->setSectionTitles({});
    table->setHidden(true);
    table->reloadData();
    keyMatchTableView()->setHidden(true);
    auto grid = noResultView();
    grid->setHidden(false);
    bgView()->setHidden(false);
    bgView()->setFrame(grid->frame());
    // Keywords already held are shown again without a request; hot keywords are fetched only when
    // there are none.
    if (!recommendKeys.empty()) {
        grid->setRecommendKeys(recommendKeys);
        grid->reloadDataNoResultCollection();
        return;
    }
    auto weak = weakSelf();
    auto task =
        CommonNetwork::requestHotKeywordsWithCallbackBlcok([weak](std::optional<std::vector<std::string>> words) {
            if (auto page = weak.lock())
                page->afterRequestHotKeyWords(words ? *words : std::vector<std::string>());
        });
    if (task)
        m_tasks.push_back(task);
}

void OVSearchResultViewController::afterRequestHotKeyWords(const std::vector<std::string>& words)
{
    // An empty answer leaves recommendKeys empty, so the next empty result fetches again.
    recommendKeys = words;
    noResultView()->setRecommendKeys(recommendKeys);
    noResultView()->reloadDataNoResultCollection();
}

void OVSearchResultViewController::refreshMoreloadData()
{
    OVLogsObject::sendActionLogEventType(kResultPullMoreEvent);
    // Load-more fetches only the next video page, at requestPage. Offline, it stops the footer
    // spinner and shows a message instead.
    if (DeviceInfo::isNetWorkAvaliable()) {
        requestSearchVideoInfos();
        return;
    }
    if (auto footer = resultTableView()->footerView)
        footer->endRefreshing();
    ui::TopMessage::show(kResultOfflineMessage, ui::TopMessageType::Message);
}

void OVSearchResultViewController::freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView&)
{
    // A retry starts the whole search again from the account request, at the current requestPage.
    dropRunningSearch();
    requestSearchWeMediaInfos();
}

// ---- follow states for a signed-in user ----------------------------------------------------------

void OVSearchResultViewController::refreshWemediaInForLoginer()
{
    // Runs only for a signed-in user who is online and has accounts already found. It repeats the
    // account search to get fresh follow states.
    if (!OVLoginUserInfo::isLogin() || !DeviceInfo::isNetWorkAvaliable() || searchWedias.empty())
        return;
    auto weak = weakSelf();
    const uint64_t generation = m_generation;
    auto task = CommonNetwork::requestSearchWeMediaWithKeyWord(
        keyWord, currentUserId(), kPageSize, "",
        [weak, generation](std::optional<std::vector<std::shared_ptr<OVWeMediaInfo>>> accounts, bool) {
            auto page = weak.lock();
            // Unlike the first account request, a missing list is ignored here, and the old
            // accounts stay.
            if (!page || page->m_generation != generation || !accounts)
                return;
            page->afterRefreshWemediaInfosForLoginerByResult(*accounts);
        });
    if (task)
        m_tasks.push_back(task);
}

void OVSearchResultViewController::afterRefreshWemediaInfosForLoginerByResult(
    const std::vector<std::shared_ptr<OVWeMediaInfo>>& accounts)
{
    // An empty answer keeps the accounts already shown.
    if (accounts.empty())
        return;
    searchWedias.clear();
    for (const auto& account : accounts)
        if (account)
            searchWedias.push_back(account);
    auto table = resultTableView();
    // The table is rewritten only when its section 0 holds accounts; otherwise only searchWedias
    // is updated, for the next reload.
    if (table->resultType != OVSearchResultTableView::WeMediaAndVideos
        && table->resultType != OVSearchResultTableView::WeMediaOnly)
        return;
    if (table->resultData.empty())
        return;
    // Copies the sections, swaps section 0 and sets them back, leaving the titles and the type as
    // they were.
    auto data = table->resultData;
    data[0] = searchWedias;
    table->setResultData(std::move(data));
    table->reloadData();
}

// ---- taps --------------------------------------------------------------------------------------

void OVSearchResultViewController::searchResultTableViewDidselectCellForOVSearchVideo(
    OVSearchResultTableView&, const std::shared_ptr<OVSearchVideo>& video)
{
    resignBarWhileEditing();
    if (video)
        ViewControllerBase::parseAndResponseActionWith(*this, video);
}

void OVSearchResultViewController::searchResultTableViewShowSearchWemediaDetailInfo(
    OVSearchResultTableView&, const std::shared_ptr<OVWeMediaInfo>& account)
{
    resignBarWhileEditing();
    // Matched by pointer; the index sent with the log is the account's place in searchWedias.
    auto found = std::find(searchWedias.begin(), searchWedias.end(), account);
    if (!account || found == searchWedias.end())
        return;
    OVLogsObject::sendActionLogEventType(kWeMediaEvent, int64_t(found - searchWedias.begin()));
    ViewControllerBase::parseAndResponseActionWith(*this, account);
}

void OVSearchResultViewController::showAllSearchWeMediaInfosBySearchResultTableView(OVSearchResultTableView&)
{
    resignBarWhileEditing();
    OVLogsObject::sendActionLogEventType(kAllWeMediaEvent);
    auto related = OrvelBaseViewController::initWithBackItem<OVSearchWemediaViewController>();
    related->setKeyString(keyWord);
    ViewControllerBase::pushViewController(*this, related, false);
}

void OVSearchResultViewController::searchResultTableViewSubscribeSearchWemediaInfo(
    OVSearchResultTableView&, const std::shared_ptr<OVWeMediaInfo>& account)
{
    // Ignored while a follow request is pending. A followed() of 0 asks to follow; anything else
    // asks to unfollow.
    if (!account || !DeviceInfo::isNetWorkAvaliable() || isSubscribeReq)
        return;
    resignBarWhileEditing();
    // Set before the request, so both a second tap and the next viewWillAppear refresh are held
    // off until the answer comes.
    isSubscribeReq = true;
    subscribeWemedia = account;
    auto weak = weakSelf();
    ViewControllerBase::userSubscribeWeMediaAction(*this, account->weMediaID(), account->name(),
                                                   account->followed() == 0, [weak](bool success) {
                                                       if (auto page = weak.lock())
                                                           page->afterWeMediaFollowedRequest(success);
                                                   });
}

void OVSearchResultViewController::afterWeMediaFollowedRequest(bool success)
{
    auto account = subscribeWemedia;
    // Only after a successful request does the stored account flip to the opposite of its current
    // state.
    if (success && account) {
        // the count never goes below 0
        WeMediaViewController::changeFollowState(*account, account->followed() == 0);
        auto found = std::find(searchWedias.begin(), searchWedias.end(), account);
        auto table = resultTableView();
        const long row = long(found - searchWedias.begin());
        // Only a shown row is reloaded: the account must be among the first three, and the table
        // must list accounts in section 0.
        if (found != searchWedias.end() && row < long(OVSearchResultTableView::kShownAccounts)
            && (table->resultType == OVSearchResultTableView::WeMediaAndVideos
                || table->resultType == OVSearchResultTableView::WeMediaOnly))
            table->reloadRows({ui::IndexPath(0, int(row))}, ui::TableViewRowAnimation::None);
    }
    // Cleared on failure too, so the next tap is accepted.
    isSubscribeReq = false;
}

// ---- the right-hand button and the keyboard --------------------------------------------------------

bool OVSearchResultViewController::searchBarHasValidInputString()
{
    auto bar = searchBar();
    // The right button reads "搜索" while the bar is being edited with text, or while the key-match
    // list is showing, and "取消" otherwise.
    if (!bar->text().empty() && bar->textField()->isFirstResponder())
        return true;
    return !keyMatchTableView()->isHidden();
}

void OVSearchResultViewController::changeCancleButtonTitle()
{
    isSearch = searchBarHasValidInputString();
    cancleButton()->setTitle(std::string(isSearch ? "搜索" : "取消"), ui::ControlStateNormal);
}

void OVSearchResultViewController::cancleButtonActionEvent()
{
    if (isSearch) {
        // trimmed as the keyboard's search key does: nothing blank is searched or kept
        const std::string keyword = trimmedKeyword(searchBar()->text());
        if (keyword.empty()) {
            ui::TopMessage::show(kResultBlankMessage, ui::TopMessageType::Message);
            return;
        }
        setKeyMatchArray(std::nullopt);
        keyMatchTableView()->setHidden(true);
        // The trimmed text becomes the new keyword; requestSearchResultByKeyWord cuts it, saves it
        // and searches for it.
        requestSearchResultByKeyWord(keyword);
        OVLogsObject::sendActionLogEventType(kResultSearchEvent);
        return;
    }
    // Cancel takes the whole navigation stack back to its root.
    if (auto nav = navigationController())
        nav->popToRootViewControllerAnimated(true);
    OVLogsObject::sendActionLogEventType(kResultCancelEvent);
}

void OVSearchResultViewController::searchnBaseKeyBoardWillShow()
{
    // Keeps the table's origin and takes the keyboard height off its height; the grid gets the
    // same frame.
    const ui::Rect frame(resultTableView()->frame().origin,
                         ui::Size(screenW(), screenH() - kResultBars - keyBoardHeight()));
    resultTableView()->setFrame(frame);
    noResultView()->setFrame(frame);
}

void OVSearchResultViewController::searchnBaseKeyBoardChangeFrame()
{
    if (!ui::Keyboard::shared().isVisible()) {
        // a frame change while the keyboard goes leaves the whole page (see the base)
        searchnBaseKeyBoardWillHidden();
        return;
    }
    searchnBaseKeyBoardWillShow();
}

void OVSearchResultViewController::searchnBaseKeyBoardWillHidden()
{
    // Both views return to the full frame with no keyboard.
    resultTableView()->setFrame(resultFrame(0));
    noResultView()->setFrame(resultFrame(0));
}
