/*
 * Drives the user-centre tab. It builds the table's menu sections, then on each appearance reads
 * the login state, the followed accounts and the three counters again and hands them to the
 * OVMineTableView it owns. Asynchronous answers (the login check, the subscriptions and the
 * recommended web pages) come back through weak references. They are applied only if the screen
 * still lives; for the first two, their serial number must also still be the newest, so a stale
 * answer cannot overwrite a newer state. Taps the table reports through its delegate calls become
 * pushed screens and action logs.
 */
#include "app/mine/OVMineViewController.h"

#include <algorithm>

#include "app/accounts/OVLoginViewController.h"
#include "app/foundation/AppState.h"
#include "app/foundation/DeviceInfo.h"
#include "app/mine/FeedBackViewController.h"
#include "app/mine/MineStyle.h"
#include "app/mine/OVMineHeadView.h"
#include "app/mine/OVMineRowObject.h"
#include "app/mine/OVMySubscribeViewController.h"
#include "app/mine/OVSettingViewController.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/OVWeMediaInfo.h"
#include "app/model/OrvelDB.h"
#include "app/offline/OVCacheViewController.h"
#include "app/offline/OVCollectViewController.h"
#include "app/offline/OVSeenViewController.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVAudioEnterView.h"
#include "app/shell/OrvelBaseViewController.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/OVLogsObject.h"
#include "app/webpages/OVWebViewController.h"
#include "app/webpages/StatusBarWindow.h"
#include "app/wemedia/OVWeMediaInfoViewController.h"
#include "platform/base/Value.h"
#include "platform/store/Context.h"
#include "platform/store/Predicate.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace {

// Null when the current application object is not an AppDelegate, so every caller checks the
// result before use.
std::shared_ptr<AppDelegate> mineApp()
{
    return std::dynamic_pointer_cast<AppDelegate>(AppState::current());
}

// Rows of one kind of the user's lists (sccType), video or audio, at most `limit` of them.
size_t countScc(int64_t sccType, std::optional<bool> isFM, size_t limit)
{
    using store::Predicate;
    // When isFM is given, video and audio rows are counted apart. Without it, every row of the
    // kind counts, whatever its isFM.
    const Predicate predicate = isFM ? Predicate::format("sccType == %@ AND isFM == %@", sccType, *isFM)
                                     : Predicate::format("sccType == %@", sccType);
    const size_t n = OrvelDB::context().count(OVSccVideoInfo::kEntityName, predicate);
    // A zero limit means no cap. For example, 150 matching rows give 100 with limit 100, and 150
    // with limit 0.
    return limit ? std::min(n, limit) : n;
}

} // namespace

const std::vector<std::string>& OVMineViewController::classifyNames()
{
    // These same strings are the keys updateCounters passes to setClassifycount, so a counter only
    // changes if its name matches one of these exactly.
    static const std::vector<std::string> names = {"记录", "缓存", "收藏"};
    return names;
}

void OVMineViewController::install()
{
    // Registers a factory, so the tab bar builds a fresh screen whenever it needs the root of this
    // tab; nothing is built here.
    OVTabBarViewController::setRootScreenMaker(OVTabBarViewController::Mine,
                                               [] { return ui::ViewController::make<OVMineViewController>(); });
}

OVMineViewController::OVMineViewController()
{
    // Room for the three fixed sections plus the optional web-page section.
    tableArray.reserve(4);
}

OVMineViewController::~OVMineViewController() = default;

std::weak_ptr<OVMineViewController> OVMineViewController::weakSelf()
{
    // Only valid once the screen is owned by a shared_ptr; shared_from_this throws otherwise.
    return std::static_pointer_cast<OVMineViewController>(shared_from_this());
}

unsigned OVMineViewController::supportedInterfaceOrientations() const
{
    return ui::InterfaceOrientationMaskPortrait;
}

ui::StatusBarStyle OVMineViewController::preferredStatusBarStyle() const
{
    return ui::StatusBarStyle::LightContent;
}

std::shared_ptr<OVMineTableView> OVMineViewController::tableView()
{
    // Built lazily on first use, so every caller shares one table. The delegate link is weak, so
    // the table does not keep the screen alive.
    if (!m_tableView) {
        m_tableView = OVMineTableView::initMineTableView();
        m_tableView->mineDelegate = std::static_pointer_cast<OVMineViewController>(shared_from_this());
    }
    return m_tableView;
}

// ---- building ---------------------------------------------------------------------------------

void OVMineViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(MineStyle::pageBackground());
    view()->addSubview(tableView());
    // The counters strip lives in the table's head. Keeping it here lets updateCounters reach it
    // directly; this must run after tableView() has built the head.
    classifyView = tableView()->mineHeadView()->classifyView;
    classifyView->setClassifyNames(classifyNames());
    // The fixed sections exist before the web-page request is sent, so addGameSection always finds
    // the subscriptions section to insert after.
    initMineTableViewDataSource();
    auto app = mineApp();
    // The recommended web pages are not asked for while the app's isRealInReview flag is set.
    if (!(app && app->isRealInReview))
        initMineGameData();
}

void OVMineViewController::initMineTableViewDataSource()
{
    // Cleared first, so a repeated call rebuilds the three sections instead of appending
    // duplicates.
    tableArray.clear();
    tableArray.push_back({std::make_shared<OVMineRowObject>("我的订阅", "mine_subscribe", kSubscribeRow)});
    tableArray.push_back({std::make_shared<OVMineRowObject>("吐槽提意见", "mine_feedback", kFeedbackRow)});
    tableArray.push_back({std::make_shared<OVMineRowObject>("设置", "mine_setting", kSettingRow)});
    // The table keeps its own copy of the sections. It sees later edits to tableArray only when
    // this assignment is repeated.
    tableView()->sectionData = tableArray;
    tableView()->reloadData();
}

void OVMineViewController::initMineGameData()
{
    // The flag is set before the request goes out, so a second call sends nothing, even while the
    // first is still in flight.
    if (m_gameDataRequested)
        return;
    m_gameDataRequested = true;
    std::weak_ptr<OVMineViewController> weak = weakSelf();
    // The reply is dropped if the screen is gone, if nothing came back (nullopt), or if the body
    // is not an array.
    CommonNetwork::requestWebViewRecommendInfoWithblock([weak](std::optional<base::Value> reply) {
        auto self = weak.lock();
        if (self && reply && reply->is_array())
            self->addGameSection(*reply);
    });
}

void OVMineViewController::addGameSection(const base::Value& reply)
{
    // Only the first usable reply inserts a section; any later one returns here.
    if (m_gameSectionAdded || !reply.is_array() || reply.empty())
        return;
    OVMineTableView::Section section;
    for (const auto& entry : reply) {
        if (!entry.is_object())
            continue;
        std::string title = base::getString(entry, "title");
        std::string url = base::getString(entry, "url");
        // Entries lacking either a title or an address are skipped; the image may be empty.
        if (title.empty() || url.empty())
            continue;
        section.push_back(std::make_shared<OVMineRowObject>(std::move(title), base::getString(entry, "image"),
                                                            std::move(url), kWebRow));
    }
    m_gameSectionAdded = true;
    // Inserted at index 1, after the subscriptions section. With the three fixed sections
    // [subscribe, feedback, setting] the result is [subscribe, web, feedback, setting]. If
    // tableArray were empty, min would give 0 and the section would go first.
    tableArray.insert(tableArray.begin() + std::min<size_t>(1, tableArray.size()), std::move(section));
    tableView()->sectionData = tableArray;
    tableView()->reloadData();
}

// ---- appearing --------------------------------------------------------------------------------

void OVMineViewController::viewWillAppear(bool animated)
{
    // Notifications are registered and the shown flag set before the base call; viewWillDisappear
    // undoes both.
    ViewControllerBase::registerNoti(*this);
    ViewControllerBase::setIsViewShow(*this, true);
    ui::ViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(true, false);
    // Light status text over the head's red; viewWillDisappear resets it to Default.
    if (ui::Window* window = statusBarWindow(*view()))
        window->setStatusBarStyle(ui::StatusBarStyle::LightContent);

    // A stored user is checked against the server, or shown from the cache when offline. With no
    // stored user, the signed-out state shows at once and any check still in flight is
    // invalidated.
    if (OVLoginUserInfo::isLogin())
        checkLoginStatus();
    else
        showSignedOut();
    // The counters are re-read on every appearance, because the history, cache and favourites
    // lists are changed from other screens.
    updateCounters();

    // the background audio player as the application installed it
    if (auto audio = AppDelegate::audioPlayer(); audio && audio->isAudioPlaying())
        if (auto app = mineApp())
            if (auto entry = app->audioEnterView())
                entry->showAudioEnter();
}

void OVMineViewController::viewDidLayoutSubviews()
{
    // The table reaches down behind the tab bar; its last rows scroll clear of the bar, as
    // the phone insets a screen's full-height scroll view by the bars over it.
    auto table = tableView();
    auto tabs = tabBarController();
    // Without a tab bar controller nothing is covered, and the inset goes to zero. The comparison
    // leaves the inset alone on layout passes where nothing changed.
    const double covered = tabs ? tabs->bottomBarOverlap(*table) : 0;
    ui::EdgeInsets inset = table->contentInset();
    if (inset.bottom != covered) {
        inset.bottom = covered;
        table->setContentInset(inset);
    }
}

void OVMineViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    // Page-view logging starts here and is closed in viewWillDisappear by sendPageLogForOtherPage.
    OVLogsObject::beginShowPage(kPageId);
}

void OVMineViewController::viewWillDisappear(bool animated)
{
    ViewControllerBase::setIsViewShow(*this, false);
    ViewControllerBase::removeNoti(*this);
    ui::ViewController::viewWillDisappear(animated);
    // Restored with the transition's animation, so the next screen gets its bar back.
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
    if (ui::Window* window = statusBarWindow(*view()))
        window->setStatusBarStyle(ui::StatusBarStyle::Default);
    // The audio entry is hidden on leaving whether or not viewWillAppear showed it.
    if (auto app = mineApp())
        if (auto entry = app->audioEnterView())
            entry->hiddenAudioEnter();
    OVLogsObject::sendPageLogForOtherPage();
}

void OVMineViewController::updateCounters()
{
    // Each call names its counter by a string from classifyNames, so the order of these calls does
    // not matter.
    classifyView->setClassifycount(static_cast<long>(seenCount()), "记录");
    classifyView->setClassifycount(static_cast<long>(collectCount()), "收藏");
    classifyView->setClassifycount(static_cast<long>(cacheCount()), "缓存");
}

size_t OVMineViewController::seenCount()
{
    // Video and audio are each capped at kListLimit, so the sum can reach twice the cap. For
    // example, with a cap of 100, 130 video rows and 40 audio rows give 100 + 40 = 140.
    return countScc(1, false, OVSccVideoInfo::kListLimit) + countScc(1, true, OVSccVideoInfo::kListLimit);
}

size_t OVMineViewController::collectCount()
{
    return countScc(2, false, OVSccVideoInfo::kListLimit) + countScc(2, true, OVSccVideoInfo::kListLimit);
}

size_t OVMineViewController::cacheCount()
{
    // nullopt leaves isFM out of the predicate and 0 removes the cap, so every row of this kind is
    // counted.
    return countScc(3, std::nullopt, 0);
}

// ---- the login state and the subscriptions ------------------------------------------------------

void OVMineViewController::showSignedOut()
{
    // whatever is still on its way describes an older state
    ++m_loginCheck;
    ++m_subscriptions;
    // The head is given nullptr, and mySubscibes becomes nullopt, which the table shows as its
    // signed-out strip.
    tableView()->mineHeadView()->setLoginUseInfo(nullptr);
    loginUserInfo.reset();
    tableView()->isLogin = false;
    tableView()->mySubscibes.reset();
    tableView()->reloadData();
}

void OVMineViewController::showStoredUserWithCache()
{
    // Offline branch: the stored user and the cached followed accounts stand in for the server's
    // answers, and nothing is requested.
    loginUserInfo = OVLoginUserInfo::getCurrentLoginUserInfo();
    tableView()->mineHeadView()->setLoginUseInfo(loginUserInfo);
    tableView()->mySubscibes = OVWeMediaInfo::getMySubscribeWeMedias();
    tableView()->isLogin = true;
    tableView()->reloadData();
}

void OVMineViewController::checkLoginStatus()
{
    // Each check takes a new number. Its reply is applied only if no later check or sign-out has
    // bumped m_loginCheck in the meantime.
    const uint64_t check = ++m_loginCheck;
    if (!DeviceInfo::isNetWorkAvaliable()) {
        // Offline, the subscriptions serial is bumped too, so a reply from an earlier online
        // request cannot replace the cached list shown next.
        ++m_subscriptions;
        showStoredUserWithCache();
        return;
    }
    std::weak_ptr<OVMineViewController> weak = weakSelf();
    CommonNetwork::requestCheckUserLoginStatusBlock([weak, check](int64_t status) {
        auto self = weak.lock();
        if (self && check == self->m_loginCheck)
            self->afterCheckLoginStatus(status);
    });
}

void OVMineViewController::afterCheckLoginStatus(int64_t status)
{
    // An expired login deletes the stored user and falls back to the signed-out state, which also
    // invalidates any pending subscriptions reply.
    if (status == CommonNetwork::kLoginExpired) {
        OVLoginUserInfo::deleteLoginUserInfo();
        showSignedOut();
        return;
    }
    loginUserInfo = OVLoginUserInfo::getCurrentLoginUserInfo();
    tableView()->mineHeadView()->setLoginUseInfo(loginUserInfo);
    // Any other status goes by the stored user. If one is present, the user is shown as signed in
    // and the followed accounts are fetched. If none is present, the table shows the signed-out
    // state without a list.
    tableView()->isLogin = loginUserInfo != nullptr;
    if (loginUserInfo) {
        requestSubscirbeWemedias();
        return;
    }
    // With no user, a pending subscriptions reply is invalidated before the list is cleared.
    ++m_subscriptions;
    tableView()->mySubscibes.reset();
    tableView()->reloadData();
}

void OVMineViewController::requestSubscirbeWemedias()
{
    // Numbered before the offline test, so even the offline branch invalidates an earlier online
    // request.
    const uint64_t request = ++m_subscriptions;
    if (!DeviceInfo::isNetWorkAvaliable()) {
        // Offline, the cached list is shown at once. isLogin is set here because
        // afterCheckLoginStatus calls this only after finding a stored user.
        tableView()->mySubscibes = OVWeMediaInfo::getMySubscribeWeMedias();
        tableView()->isLogin = true;
        tableView()->reloadData();
        return;
    }
    std::weak_ptr<OVMineViewController> weak = weakSelf();
    CommonNetwork::requestOrvelUserSubscribeWeMediaListWithPositionId(
        "", false, [weak, request](CommonNetwork::WeMediaSubscribeResult result, bool) {
            auto self = weak.lock();
            if (self && request == self->m_subscriptions)
                self->afterRequestSubscribeInfos(result);
        });
}

void OVMineViewController::afterRequestSubscribeInfos(const CommonNetwork::WeMediaSubscribeResult& result)
{
    // A failed or empty server answer falls back to the locally stored subscriptions, so the strip
    // keeps the last saved list instead of going blank.
    const auto* accounts = std::get_if<std::vector<std::shared_ptr<OVWeMediaInfo>>>(&result);
    if (accounts && !accounts->empty())
        tableView()->mySubscibes = *accounts;
    else
        tableView()->mySubscibes = OVWeMediaInfo::getMySubscribeWeMedias();
    tableView()->reloadData();
}

// ---- taps -------------------------------------------------------------------------------------

void OVMineViewController::pushScreen(const std::shared_ptr<ui::ViewController>& screen)
{
    // Pushed without animation, through the app's common push helper.
    ViewControllerBase::pushViewController(*this, screen, false);
}

void OVMineViewController::mineTableView(OVMineTableView&, unsigned long userActionType)
{
    // The codes follow OVMineTableViewDelegate: 1 is the account, 2 history, 3 cache and 4
    // favourites. Any other value is ignored.
    switch (userActionType) {
    case 1:
        // The account opens settings when loginUserInfo is set, and the login screen otherwise.
        // loginUserInfo is only as fresh as the last login check.
        if (loginUserInfo)
            pushScreen(OrvelBaseViewController::initWithBackItem<OVSettingViewController>());
        else
            pushScreen(OrvelBaseViewController::initWithBackItem<OVLoginViewController>());
        break;
    case 2: pushScreen(OrvelBaseViewController::initWithBackItem<OVSeenViewController>()); break;
    case 3: pushScreen(OrvelBaseViewController::initWithBackItem<OVCacheViewController>()); break;
    case 4: pushScreen(OrvelBaseViewController::initWithBackItem<OVCollectViewController>()); break;
    default: break;
    }
}

void OVMineViewController::mineTableView(OVMineTableView&, const std::shared_ptr<OVMineRowObject>& row)
{
    if (!row)
        return;
    // Rows carry the kind given them by initMineTableViewDataSource or addGameSection; unknown
    // kinds do nothing.
    switch (row->actionType) {
    case kSubscribeRow:
        // Subscriptions need a user. When signed out, the row leads to login instead and logs a
        // different event.
        if (loginUserInfo) {
            OVLogsObject::sendActionLogEventType(55);
            pushScreen(OrvelBaseViewController::initWithBackItem<OVMySubscribeViewController>());
        } else {
            OVLogsObject::sendActionLogEventType(56);
            pushScreen(OrvelBaseViewController::initWithBackItem<OVLoginViewController>());
        }
        break;
    case kFeedbackRow:
        OVLogsObject::sendActionLogEventType(61);
        pushScreen(OrvelBaseViewController::initWithBackItem<FeedBackViewController>());
        break;
    // Web rows carry their address in rowUrl. A missing address becomes empty, and
    // userActionForGameNSUrl then does nothing.
    case kWebRow: userActionForGameNSUrl(row->rowUrl.value_or(""), row->rowName); break;
    case kSettingRow:
        OVLogsObject::sendActionLogEventType(60);
        pushScreen(OrvelBaseViewController::initWithBackItem<OVSettingViewController>());
        break;
    default: break;
    }
}

void OVMineViewController::mineTableView(OVMineTableView&, const std::shared_ptr<OVWeMediaInfo>& account)
{
    if (!account)
        return;
    OVLogsObject::sendActionLogEventType(57);
    // The account page is given only the account's ID before it is pushed.
    auto page = ui::ViewController::make<OVWeMediaInfoViewController>();
    page->initWithWeMediaId(account->weMediaID());
    pushScreen(page);
}

void OVMineViewController::userActionForGameNSUrl(const std::string& url, const std::string& title)
{
    // Checked before logging, so an empty address leaves no action log.
    if (url.empty())
        return;
    OVLogsObject::sendActionLogEventType(59, title);
    auto web = ui::ViewController::make<OVWebViewController>();
    // The model is passed as a two-element array, title first and address second.
    base::Value model = base::Value::array();
    model.push_back(title);
    model.push_back(url);
    web->setContentModel(model);
    // Unlike pushScreen, this push is animated and goes straight through the navigation
    // controller; without one, nothing opens.
    if (auto nav = navigationController())
        nav->pushViewController(web, true);
}
