/*
 * Runs the start page of search: a two-column grid of keyword chips, with recent searches above
 * recommended hot words, under the search bar that the base keeps. On load it asks for hot words,
 * and only a non-empty reply fills the grid. An empty or failed reply, or no network, shows the
 * fail view instead, and its retry asks again. A tapped chip, or the right-hand button while the
 * bar holds text, records the keyword and pushes the result page with it and the hot words. The
 * base's keyboard hooks resize the grid so that it ends above the keyboard.
 */
#include "app/search/OVSearchViewController.h"

#include "app/api/CommonNetwork.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/ViewBlockView.h"
#include "app/search/OVSearchKeyCell.h"
#include "app/search/OVSearchResultViewController.h"
#include "app/search/OVSectionHeadView.h"
#include "app/search/SearchLook.h"
#include "app/shell/OVNavController.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/IntelligentLogInfo.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/Settings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TopMessage.h"

using namespace SearchLook;

namespace {

// Event codes passed to OVLogsObject::sendActionLogEventType for the taps on this page.
constexpr int kStartCancelEvent = 112;
constexpr int kStartSearchEvent = 113;
constexpr int kHistoryChipEvent = 114;
constexpr int kClearConfirmedEvent = 115;
constexpr int kClearDeclinedEvent = 116;
constexpr int kHotChipEvent = 117;
// Height taken off the screen for the grid: its height is screenH() - 64, less the keyboard height
// while the keyboard shows.
constexpr double kStartBars = 64;
// Index the alert's completion receives for its confirm button; any other index counts as
// declined.
constexpr long kConfirmIndex = 1;
constexpr const char* kStartBlankMessage = "请输入关键词";

} // namespace

OVSearchViewController::OVSearchViewController() = default;

OVSearchViewController::~OVSearchViewController()
{
    alertView.reset();
}

std::shared_ptr<ui::CollectionView> OVSearchViewController::searchCollectView()
{
    // Built on the first call and returned from then on; viewDidLoad and the keyboard hooks all
    // reach the grid through here.
    if (m_searchCollectView)
        return m_searchCollectView;
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    // Half the screen wide, so two chips fill each row; this is why numberOfItemsInSection rounds
    // counts up to even.
    layout->setItemSize(ui::Size(screenW() * 0.5, key("search_item_Height")));
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    layout->setScrollDirection(ui::CollectionViewScrollDirection::Vertical);
    layout->setSectionInset(ui::EdgeInsets{0, 0, 0, 0});
    m_searchCollectView =
        std::make_shared<ui::CollectionView>(ui::Rect(0, 0, screenW(), screenH() - kStartBars), layout);
    // shared_from_this needs the page to be owned by a shared_ptr already, so the grid can't be
    // built from the constructor.
    auto self = std::static_pointer_cast<OVSearchViewController>(shared_from_this());
    m_searchCollectView->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    m_searchCollectView->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(
        std::static_pointer_cast<ui::CollectionViewDelegateFlowLayout>(self)));
    m_searchCollectView->setBackgroundColor(ui::Color::clear());
    m_searchCollectView->setAlwaysBounceVertical(true);
    m_searchCollectView->registerClass<OVSearchKeyCell>(kCellIdentifier);
    m_searchCollectView->registerSupplementaryClass<OVSearchSectionHeadView>(ui::CollectionElementKindSectionHeader,
                                                                             kHeadIdentifier);
    m_searchCollectView->registerSupplementaryClass<OVSearchSectionFootView>(ui::CollectionElementKindSectionFooter,
                                                                             kFootIdentifier);
    // The grid owns the gesture and the page owns the grid, so the gesture captures the page
    // weakly; once the page is gone a swipe does nothing.
    std::weak_ptr<OVSearchViewController> weak = self;
    auto swipe = std::make_shared<ui::SwipeGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto page = weak.lock())
            page->swipGestureAction();
    });
    swipe->setDirection(ui::SwipeDirectionUp | ui::SwipeDirectionDown);
    swipe->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(self));
    m_searchCollectView->addGestureRecognizer(swipe);
    return m_searchCollectView;
}

void OVSearchViewController::setDragBack()
{
    // Only an OVNavController gets the flag; under any other navigation controller nothing
    // changes.
    if (auto nav = std::dynamic_pointer_cast<OVNavController>(navigationController()))
        nav->ov_canDragBack = true;
}

void OVSearchViewController::viewDidLoad()
{
    OVSearchBaseController::viewDidLoad();
    view()->addSubview(searchCollectView());
    addKeyBoardObserve();
    reqeustRecommentHotKeys();
    setDragBack();
}

void OVSearchViewController::viewWillAppear(bool animated)
{
    OVSearchBaseController::viewWillAppear(animated);
    OVLogsObject::beginShowPage(kPageId);
    // Set on each appearance and cleared on disappearance, so a retry reaches this page only while
    // it is shown.
    failView()->loadFailDelegate = std::static_pointer_cast<OVLoadDataFailViewDelegate>(
        std::static_pointer_cast<OVSearchViewController>(shared_from_this()));
}

void OVSearchViewController::viewWillDisappear(bool animated)
{
    OVSearchBaseController::viewWillDisappear(animated);
    // an alert left up closes without an answer: the history stays
    if (auto alert = alertView) {
        alertView.reset();
        alert->dismissWithClickedButtonIndex(0, true);
    }
    failView()->loadFailDelegate.reset();
    if (searchBar()->textField()->isFirstResponder())
        searchBar()->resignFirstResponder();
    setDragBack();
    OVLogsObject::sendPageLogForOtherPage();
}

// ---- hot words ---------------------------------------------------------------------------------

void OVSearchViewController::reqeustRecommentHotKeys()
{
    // true makes a successful reply also focus the search bar; the fail view's retry passes false,
    // so a retry doesn't raise the keyboard.
    requestHotKeys(true);
}

void OVSearchViewController::freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView&)
{
    requestHotKeys(false);
}

void OVSearchViewController::requestHotKeys(bool firstLoad)
{
    // With no network, no request is sent and the default fail view shows.
    if (!DeviceInfo::isNetWorkAvaliable()) {
        showLoadFailViewForDefault();
        return;
    }
    hiddenLoadFailView();
    showWaitingView();
    std::weak_ptr<OVSearchViewController> weak = std::static_pointer_cast<OVSearchViewController>(shared_from_this());
    CommonNetwork::requestHotKeywordsWithCallbackBlcok(
        [weak, firstLoad](std::optional<std::vector<std::string>> words) {
            auto page = weak.lock();
            // A reply that arrives after the page is gone is dropped.
            if (!page)
                return;
            // A failed reply (no value) and an empty list are handled alike: the keyboard goes
            // down and the retry fail view shows.
            if (words && !words->empty()) {
                page->hiddenWaitingView();
                page->recommentKeys = *words;
                page->reloadSearchCollectView();
                if (firstLoad)
                    page->searchBar()->becomeFirstResponder();
                return;
            }
            page->searchBar()->resignFirstResponder();
            page->showLoadFailViewForRetry();
        });
}

// ---- the grid ----------------------------------------------------------------------------------

void OVSearchViewController::reloadSearchCollectView()
{
    // Rebuilt from scratch each time. The cache is cleared because cellForItemAtIndexPath fills it
    // again by tag. History is section 0 when it is non-empty; otherwise hot words become section
    // 0.
    collectArray.clear();
    m_keyCacheDictionary.clear();
    historyKeys = searchHistory();
    if (!historyKeys.empty())
        collectArray.push_back(historyKeys);
    if (!recommentKeys.empty())
        collectArray.push_back(recommentKeys);
    searchCollectView()->reloadData();
}

int OVSearchViewController::numberOfSectionsInCollectionView(ui::CollectionView&)
{
    // Capped at kMaxSections, whatever collectArray holds.
    return int(std::min(collectArray.size(), kMaxSections));
}

int OVSearchViewController::numberOfItemsInSection(ui::CollectionView&, int section)
{
    if (section < 0 || size_t(section) >= collectArray.size())
        return 0;
    const size_t n = collectArray[size_t(section)].size();
    // An odd count is rounded up so the last row is full: 5 keywords give (5+1)/2*2 = 6 cells, the
    // sixth blank. The result is then capped at kMaxChips.
    return int(std::min((n + 1) / 2 * 2, kMaxChips));
}

std::shared_ptr<ui::CollectionViewCell> OVSearchViewController::cellForItemAtIndexPath(
    ui::CollectionView& collectionView, const ui::IndexPath& indexPath)
{
    auto cell =
        std::dynamic_pointer_cast<OVSearchKeyCell>(collectionView.dequeueReusableCell(kCellIdentifier, indexPath));
    // A cell that isn't an OVSearchKeyCell is replaced by a fresh dequeue, which is returned
    // without being filled.
    if (!cell)
        return collectionView.dequeueReusableCell(kCellIdentifier, indexPath);
    const int section = indexPath.section;
    const int row = indexPath.item();
    // The tag encodes the position: section 1, row 3 gives 13. selectkeyWordAction reads the
    // section back as tag >= 10 and the row as tag % 10.
    const long tag = long(row) + 10L * section;
    std::optional<std::string> shown;
    if (section >= 0 && size_t(section) < collectArray.size() && row >= 0
        && size_t(row) < collectArray[size_t(section)].size()) {
        const std::string& keyword = collectArray[size_t(section)][size_t(row)];
        // When the shown title is shortened, the full keyword is cached under the tag. An
        // unchanged title removes any entry a reused cell left under that tag.
        shown = shownKeyword(keyword);
        if (*shown != keyword)
            m_keyCacheDictionary[tag] = keyword;
        else
            m_keyCacheDictionary.erase(tag);
    } else {
        // A padding cell past the end of the list shows no title and has no cache entry.
        m_keyCacheDictionary.erase(tag);
    }
    cell->setKeyWord(shown);
    auto button = cell->keyWordBotton();
    // Reused cells still hold targets from earlier uses; clearing them first makes one tap fire
    // one action.
    button->removeAllTargets();
    std::weak_ptr<OVSearchViewController> weak = std::static_pointer_cast<OVSearchViewController>(shared_from_this());
    button->addTarget(
        [weak](ui::Control& sender) {
            auto page = weak.lock();
            if (auto* pressed = dynamic_cast<ui::Button*>(&sender); page && pressed)
                page->selectkeyWordAction(*pressed);
        },
        ui::ControlEventTouchUpInside);
    button->setTag(tag);
    return cell;
}

std::shared_ptr<ui::CollectionReusableView> OVSearchViewController::viewForSupplementaryElementOfKind(
    ui::CollectionView& collectionView, const std::string& kind, const ui::IndexPath& indexPath)
{
    // Footers are returned as dequeued, with no setup.
    if (kind == ui::CollectionElementKindSectionFooter)
        return collectionView.dequeueReusableSupplementaryView(kind, kFootIdentifier, indexPath);
    if (kind != ui::CollectionElementKindSectionHeader)
        return nullptr;
    auto head = std::dynamic_pointer_cast<OVSearchSectionHeadView>(
        collectionView.dequeueReusableSupplementaryView(kind, kHeadIdentifier, indexPath));
    if (!head)
        return nullptr;
    auto section = head->headView();
    // Cleared for reuse, so a header that once showed history doesn't keep the clear action.
    section->rightButton()->removeAllTargets();
    // Only with two sections is section 0 headed as history with the clear button. Every other
    // header gets the recommendation title and no button; with no history, for example, section 0
    // shows the recommendation title.
    if (collectArray.size() == 2 && indexPath.section == 0) {
        section->setSectionTitle(std::string("历史搜索"));
        section->setSectionType(OVSectionHeadView::ImageButton);
        section->setRightImgName(std::string("search_history_clear"));
        std::weak_ptr<OVSearchViewController> weak =
            std::static_pointer_cast<OVSearchViewController>(shared_from_this());
        section->rightButton()->addTarget(
            [weak](ui::Control&) {
                if (auto page = weak.lock())
                    page->clearHistoryAction();
            },
            ui::ControlEventTouchUpInside);
    } else {
        section->setSectionTitle(std::string("搜索推荐"));
        section->setSectionType(OVSectionHeadView::Nothing);
    }
    section->setShowSeparterLine(false);
    section->setHeadVertical(OVSectionHeadView::Bottom);
    return head;
}

ui::Size OVSearchViewController::referenceSizeForHeaderInSection(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                                                 int)
{
    return ui::Size(screenW(), key("search_search_headHeight"));
}

ui::Size OVSearchViewController::referenceSizeForFooterInSection(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                                                 int)
{
    return ui::Size(screenW(), key("search_search_footHeight"));
}

void OVSearchViewController::selectkeyWordAction(ui::Button& button)
{
    // The keyboard goes down before the result page is pushed.
    searchBar()->resignFirstResponder();
    const std::string title = button.currentTitle().value_or(std::string());
    std::string keyword = title;
    // The cache is consulted only for shortened titles; a full title is itself the keyword.
    if (isShortenedTitle(title)) {
        // the chip's own keyword, never that of another chip showing the same title
        auto found = m_keyCacheDictionary.find(button.tag());
        if (found != m_keyCacheDictionary.end())
            keyword = found->second;
    }
    const long tag = button.tag();
    // A tag of 10 or more is section 1, which is always hot words. Section 0 logs as history when
    // historyKeys is non-empty, otherwise as hot. The row (tag % 10) is sent as the value: tag 13
    // sends 3.
    const int event = tag >= 10 ? kHotChipEvent : (!historyKeys.empty() ? kHistoryChipEvent : kHotChipEvent);
    OVLogsObject::sendActionLogEventType(event, int64_t(tag % 10));
    showSearchResultVCByKeyWord(keyword);
}

void OVSearchViewController::clearHistoryAction()
{
    // One cancel button and one confirm button. The alert is kept in alertView so
    // viewWillDisappear can close it.
    auto alert = ui::AlertView::make("", "确定清空历史搜索吗?", {}, std::string("取消"), {"确认"});
    alertView = alert;
    std::weak_ptr<OVSearchViewController> weak = std::static_pointer_cast<OVSearchViewController>(shared_from_this());
    ViewBlockView::showWithCompletionHandler(*alert, [weak](int64_t index) {
        auto page = weak.lock();
        if (!page)
            return;
        // Confirming removes the whole history key. The grid is then rebuilt with no history, so
        // the hot words move to section 0.
        if (index == kConfirmIndex) {
            // written at once, like every change of the history
            auto& settings = base::Settings::standard();
            settings.remove(kHistoryKey);
            settings.synchronize();
            page->reloadSearchCollectView();
            OVLogsObject::sendActionLogEventType(kClearConfirmedEvent);
        } else {
            OVLogsObject::sendActionLogEventType(kClearDeclinedEvent);
        }
        // Dropped after either answer.
        page->alertView.reset();
    });
}

void OVSearchViewController::swipGestureAction()
{
    if (searchBar()->textField()->isFirstResponder())
        searchBar()->resignFirstResponder();
}

bool OVSearchViewController::gestureRecognizerShouldRecognizeSimultaneously(ui::GestureRecognizer&,
                                                                            ui::GestureRecognizer& other)
{
    // The swipe is recognized alongside any gesture whose view is a collection view, such as the
    // grid's own scrolling, so a swipe both scrolls and drops the keyboard.
    return dynamic_cast<ui::CollectionView*>(other.view()) != nullptr;
}

// ---- opening the results -----------------------------------------------------------------------

void OVSearchViewController::showSearchResultVCByKeyWord(const std::string& text)
{
    // The keyword is cut once here, and that same cut string is recorded, put in the result page's
    // bar and given to that page.
    const std::string keyword = keywordCut(text);
    saveSearchRecord(keyword);
    auto result = ui::ViewController::make<OVSearchResultViewController>();
    result->searchBar()->setText(keyword);
    result->setKeyWord(keyword);
    result->setRecommendKeys(recommentKeys);
    // Pushed without animation.
    ViewControllerBase::pushViewController(*this, result, false);
    IntelligentLogInfo::sendIntelligetnLoginfoForRuradUdadiSearchWithKeyWord(keyword);
}

// ---- the right-hand button and the keyboard --------------------------------------------------------

bool OVSearchViewController::searchBarHasValidInputString()
{
    // Any character counts, spaces included; cancleButtonActionEvent trims before searching.
    return !searchBar()->text().empty();
}

void OVSearchViewController::changeCancleButtonTitle()
{
    // The title follows the bar's text: "搜索" when it holds text, "取消" when it is empty.
    cancleButton()->setTitle(std::string(searchBarHasValidInputString() ? "搜索" : "取消"), ui::ControlStateNormal);
}

void OVSearchViewController::cancleButtonActionEvent()
{
    if (searchBarHasValidInputString()) {
        // trimmed as the keyboard's search key does: nothing blank is searched or kept
        const std::string keyword = trimmedKeyword(searchBar()->text());
        // For example, "   " passes the text check but trims to empty: a top message shows and no
        // page is pushed.
        if (keyword.empty()) {
            ui::TopMessage::show(kStartBlankMessage, ui::TopMessageType::Message);
            return;
        }
        showSearchResultVCByKeyWord(keyword);
        OVLogsObject::sendActionLogEventType(kStartSearchEvent);
        return;
    }
    // With an empty bar the button cancels, popping to the root with animation.
    ViewControllerBase::popToRootViewController(*this, true, true);
    OVLogsObject::sendActionLogEventType(kStartCancelEvent);
}

void OVSearchViewController::searchnBaseKeyBoardWillShow()
{
    // The grid keeps bgView's origin and loses the keyboard's height: on an 812-point screen with
    // a 336-point keyboard, 812 - 64 - 336 = 412.
    searchCollectView()->setFrame(
        ui::Rect(bgView()->frame().origin, ui::Size(screenW(), screenH() - kStartBars - keyBoardHeight())));
}

void OVSearchViewController::searchnBaseKeyBoardChangeFrame()
{
    // a frame change while the keyboard goes leaves the whole page to the grid (see the base)
    if (!ui::Keyboard::shared().isVisible()) {
        searchnBaseKeyBoardWillHidden();
        return;
    }
    searchnBaseKeyBoardWillShow();
}

void OVSearchViewController::searchnBaseKeyBoardWillHidden()
{
    // Back to the full height, from the top of the view.
    searchCollectView()->setFrame(ui::Rect(0, 0, screenW(), screenH() - kStartBars));
}
