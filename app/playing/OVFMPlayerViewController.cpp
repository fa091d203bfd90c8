/*
 * Runs the audio programme page: the player on top, a two-tab area (episode list and column
 * details) under it, and a tool bar with download, share and collect. viewDidLoad marks the shared
 * play context as FM and builds the parts. dealWithPlayFMInfoForPlayer then finds the programme id
 * from whichever model type it was given, and either copies the list from the play context (from
 * the audio entrance) or asks the network for the first page and the column details. Replies go
 * through afterListReply and the column-info callback, which write the list, page counters and
 * column back into the shared PlayItemInfo. Each request bumps a counter, so stale replies are
 * dropped, and replies are also dropped once another page has taken over the play context.
 */
#include "app/playing/OVFMPlayerViewController.h"

#include <algorithm>
#include <cmath>

#include "app/api/CommonNetwork.h"
#include "app/api/NetFailure.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/ScreenMode.h"
#include "app/foundation/ViewBlockView.h"
#include "app/foundation/ViewScreenSizes.h"
#include "app/model/FMColumnInfo.h"
#include "app/model/FMColumnList.h"
#include "app/model/FMResourceInfo.h"
#include "app/model/OVChannelInfo.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/offline/QDDownloadManager.h"
#include "app/player/OVAudioPlayerManager.h"
#include "app/player/OVPlayerView.h"
#include "app/player/PlayItemInfo.h"
#include "app/share/ShareViewController.h"
#include "app/shell/AppDelegate.h"
#include "app/stats/IntelligentLogInfo.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Json.h"
#include "platform/base/Settings.h"
#include "platform/base/Strings.h"
#include "platform/net/Task.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/ViewController.h"

namespace {

// Event numbers sent with the collect and share actions' logs.
constexpr ActionLogEventType kFmActionCollect = 135;
constexpr ActionLogEventType kFmActionShare = 179;
constexpr uint32_t kFmIntelligentDownload = 5;
// The completion index of the "继续" button; any other index stops the download.
constexpr long kFmAlertContinue = 1;

constexpr const char* kFmQueuedNotice = "已添加至缓存列表,请到[我的]缓存中查看";
constexpr const char* kFmWaitsForWiFiNotice = "已添加到缓存列表，将在WiFi下缓存";
constexpr const char* kFmMobileWarning = "正在使用运营商网络缓存，可能产生超额流量费";
constexpr const char* kFmRefusedNotice = "亲,该视频资源错误,建议缓存其它视频";

// The programme whose list the play context holds: the page that last took it over.
std::string& contextPid()
{
    static std::string pid;
    return pid;
}

double kFmey(const char* name)
{
    return OrvelLayoutSize::sizeForKey(name);
}

// The longer side in points whatever the orientation, used as the portrait height.
double fmLongSide()
{
    const base::DeviceProfile& p = base::DeviceProfile::current();
    return std::max(p.pointWidth, p.pointHeight);
}

void fmNotice(const std::string& text)
{
    ui::TopMessage::show(text, ui::TopMessageType::Message);
}

// The top of the tabs before the first layout, by screen class.
double fmTabsTop()
{
    const base::DeviceProfile& p = base::DeviceProfile::current();
    if (ScreenMode::isMode(p, 750, 1334) || ScreenMode::isMode(p, 1125, 2001))
        return 231;
    if (ScreenMode::isMode(p, 1242, 2208))
        return 253;
    return 200;
}

std::string fmChannelName()
{
    // An empty name when the current channel id has no info.
    auto channel = OVChannelInfo::getChannelInfoByChannelId(AppDelegate::shared()->echannelId);
    return channel ? channel->channelName() : std::string();
}

std::string fmPlayingTitle()
{
    // An empty title when what plays is not an FMResourceInfo.
    auto audio = std::dynamic_pointer_cast<FMResourceInfo>(PlayItemInfo::shareObject()->playVideo);
    return audio ? audio->title() : std::string();
}

} // namespace

OVFMPlayerViewController::OVFMPlayerViewController()
{
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}

OVFMPlayerViewController::~OVFMPlayerViewController()
{
    // Cancels both tasks and bumps both counters, so no reply reaches a page being destroyed.
    cancelRequests();
}

std::weak_ptr<OVFMPlayerViewController> OVFMPlayerViewController::weakSelf()
{
    // Needs the page to be owned by a shared_ptr.
    return std::static_pointer_cast<OVFMPlayerViewController>(shared_from_this());
}

void OVFMPlayerViewController::setModel(const std::shared_ptr<base::Object>& item)
{
    model = item;
}

// Made on first use and wired then, once; returns null when makeTools gives nothing.
std::shared_ptr<FMPlayerTools> OVFMPlayerViewController::toolView()
{
    if (m_toolView)
        return m_toolView;
    m_toolView = FMAudioParts::makeTools(ui::Rect(0, 0, ViewScreenSizes::portraitWidth(), kFmey("player_tool_hg")));
    if (!m_toolView)
        return nullptr;
    auto weak = weakSelf();
    using Action = void (OVFMPlayerViewController::*)(ui::Button&);
    const std::pair<std::shared_ptr<ui::Button>, Action> actions[] = {
        {m_toolView->downLoadButton(), &OVFMPlayerViewController::fmDownLoadAction},
        {m_toolView->shareButton(), &OVFMPlayerViewController::fmShareAction},
        {m_toolView->collectButton(), &OVFMPlayerViewController::fmCollectAction},
    };
    // Each action holds the page weakly, so the tool bar does not keep it alive; a sender that is
    // not a Button is ignored.
    for (const auto& [button, action] : actions) {
        button->addTarget(
            [weak, action](ui::Control& sender) {
                auto self = weak.lock();
                auto pressed = dynamic_cast<ui::Button*>(&sender);
                if (self && pressed)
                    ((*self).*action)(*pressed);
            },
            ui::ControlEventTouchUpInside);
    }
    return m_toolView;
}

// ---- loading and layout ---------------------------------------------------------------------

void OVFMPlayerViewController::viewDidLoad()
{
    auto context = PlayItemInfo::shareObject();
    context->setModelType(PlayModelType::FM);
    OVBasePlayerViewController::viewDidLoad();
    showBackButtonBackGroungImag(false);
    initFMPlayerVCSubViews();
    updateSubViewsViewConstraints();
    context->isAudioMode = true;
    dealWithPlayFMInfoForPlayer();
    auto weak = weakSelf();
    playerView()->changeOrientationBlock = [weak](bool isFullScreen) {
        if (auto self = weak.lock())
            self->changeOrientation(isFullScreen);
    };
    // When the player moves on by itself, only the page's current item and the tabs' marker
    // follow. reloadCurrentPlayingTable ignores an item that is not in audioList.
    playerView()->playNextBlock = [weak](const std::shared_ptr<base::Object>& item) {
        auto self = weak.lock();
        if (!self)
            return;
        self->currentPlayVideo = std::dynamic_pointer_cast<FMResourceInfo>(item);
        self->reloadCurrentPlayingTable();
    };
}

void OVFMPlayerViewController::initFMPlayerVCSubViews()
{
    auto root = view();
    root->setBackgroundColor(ui::Color::rgba255(0, 0, 0));
    const double w = ViewScreenSizes::portraitWidth();
    const double top = fmTabsTop();
    auto self = std::static_pointer_cast<OVFMPlayerViewController>(shared_from_this());
    // The tabs fill from fmTabsTop to the bottom of the screen, with this page as their delegate.
    m_tabs = FMAudioParts::makeTabs(ui::Rect(0, top, w, fmLongSide() - top), {"选集", "详情"},
                                    std::static_pointer_cast<FMAudioTabsDelegate>(self));
    if (m_tabs) {
        auto weak = weakSelf();
        // A picked row always plays from the start.
        m_tabs->setFmSelectBlock([weak](long row) {
            auto page = weak.lock();
            if (!page)
                return;
            PlayItemInfo::shareObject()->start = 0;
            page->changeFMPlayInfoForIndex(row);
        });
        auto child = m_tabs->viewController();
        root->addSubview(child->view());
        addChildViewController(child);
    }
    if (auto tools = toolView())
        root->addSubview(tools->barView());
}

void OVFMPlayerViewController::updateSubViewsViewConstraints()
{
    OVBasePlayerViewController::updateSubViewsViewConstraints();
    auto root = view();
    auto playerRoot = playerView()->view();
    const double toolHeight = kFmey("player_tool_hg");
    // The tabs' height is the long side minus the player picture's and the tool bar's heights. For
    // example, 667 − 211 − 50 gives 406.
    std::shared_ptr<ui::View> tabsView = m_tabs ? m_tabs->viewController()->view() : nullptr;
    if (tabsView) {
        tabsView->remakeConstraints([&](ui::ConstraintMaker& make) {
            make.top.equalTo(playerRoot->bottomAnchor());
            make.left.equalTo(*root);
            make.right.equalTo(*root);
            make.height.equalTo(fmLongSide() - kFmey("BigVideoPicCell_pic_height") - toolHeight);
        });
    }
    if (m_toolView) {
        // The tool bar goes under the tabs, or straight under the player when there are no tabs.
        m_toolView->barView()->remakeConstraints([&](ui::ConstraintMaker& make) {
            if (tabsView)
                make.top.equalTo(tabsView->bottomAnchor());
            else
                make.top.equalTo(playerRoot->bottomAnchor());
            make.left.equalTo(*root);
            make.right.equalTo(*root);
            make.height.equalTo(toolHeight);
        });
    }
}

// ---- the programme ------------------------------------------------------------------------------

void OVFMPlayerViewController::dealWithPlayFMInfoForPlayer()
{
    auto logs = OVLogsObject::shareObject();
    auto setTag = [&](const char* tag) {
        if (logs)
            logs->audioTag = tag;
    };
    // The id and the log tag follow the model's type. Rows of an sccType other than 1 or 2 leave
    // the tag as it was; any other model leaves pid as it was.
    if (auto resource = std::dynamic_pointer_cast<FMResourceInfo>(model)) {
        pid = resource->programId();
        setTag("fm_hpage");
    } else if (auto column = std::dynamic_pointer_cast<FMColumnList>(model)) {
        pid = column->fmColoum_id();
        setTag("fm_more");
    } else if (auto row = std::dynamic_pointer_cast<OVSccVideoInfo>(model)) {
        pid = row->fmProgramId();
        if (row->sccType() == 1)
            setTag("fm_his");
        else if (row->sccType() == 2)
            setTag("fm_collect");
    }
    // Claims the play context: once another page writes its own id, this page's replies are
    // dropped.
    contextPid() = pid;

    auto context = PlayItemInfo::shareObject();
    // Only an FMResourceInfo model entered from the entrance copies the list, page, item and
    // column from the context; any other model keeps what audioList held.
    if (std::dynamic_pointer_cast<FMResourceInfo>(model) && isFromEnterance) {
        playerView()->playAudioFromAudioEnter();
        currentPageNum = context->curretnPageFM;
        isLastPage = context->islastPageForFM;
        if (auto playing = std::dynamic_pointer_cast<FMResourceInfo>(context->playVideo))
            currentPlayVideo = playing;
        audioList.clear();
        for (const auto& row : context->tableInfos)
            if (auto audio = std::dynamic_pointer_cast<FMResourceInfo>(row))
                audioList.push_back(audio);
        fmColumnInfo = context->fmColumnInfo;
    }
    // From the entrance nothing is asked for. The list tab gets state 1 with the stored last flag,
    // or 2 as last when empty; the info tab gets 1 with a column, else 2.
    if (isFromEnterance) {
        if (!audioList.empty())
            resetListState(1, isLastPage, 0);
        else
            resetListState(2, true, 0);
        if (m_tabs)
            m_tabs->setAudioList(audioList);
        resetInfoState(fmColumnInfo ? 1 : 2);
        if (m_tabs)
            m_tabs->setColumnInfo(fmColumnInfo);
        reloadCurrentPlayingTable();
        freshPlayingAudioStateForToolView();
        return;
    }
    // Otherwise the first page is asked for from scratch (direction 0), together with the column
    // details.
    currentPageNum = 0;
    isLastPage = false;
    requestVideoRelateListWithDirection(0);
    requestAudioFMColumnInfo();
}

bool OVFMPlayerViewController::ownsPlayContext() const
{
    // True only while the context is in FM mode and holds this page's programme id.
    return PlayItemInfo::shareObject()->modelType() == static_cast<uint64_t>(PlayModelType::FM) && contextPid() == pid;
}

void OVFMPlayerViewController::resetListState(long state, bool last, long direction)
{
    // The list is tab 0 and the details tab 1.
    if (m_tabs)
        m_tabs->resetNetworkStateViewWith(state, 0, last, direction);
}

void OVFMPlayerViewController::resetInfoState(long state)
{
    if (m_tabs)
        m_tabs->resetNetworkStateViewWith(state, 1, false, 0);
}

// ---- the list -----------------------------------------------------------------------------------

void OVFMPlayerViewController::requestVideoRelateListWithDirection(long direction)
{
    // With a network but no id, the player is stopped: an empty list shows state 2, and a shown
    // list stays as it is. Without a network the call goes on to fail below.
    const bool online = DeviceInfo::isNetWorkAvaliable();
    if (pid.empty() || !online) {
        playerView()->setPlayState(0);
        if (online && audioList.empty()) {
            resetListState(2, false, direction);
            return;
        }
        if (online)
            return;
    }
    // Direction 2 asks for the next page (page 3 becomes 4); any other direction restarts at page
    // 1.
    if (direction == 2) {
        if (m_tabs)
            m_tabs->setIsLoadingMore(true);
        currentPageNum += 1;
    } else {
        if (m_tabs)
            m_tabs->setIsRefreshing(true);
        currentPageNum = 1;
    }
    // Without a network the request could only fail: it fails here, without asking.
    if (!online) {
        // Bumping the counter and cancelling the task drop any reply still on its way.
        ++m_listRequest;
        if (auto task = std::move(m_listTask))
            task->cancel();
        // Being offline is reported as a RequestError with no rows.
        afterListReply(direction, nullptr, NetFailure::RequestError, 0);
        return;
    }
    base::Value parameters = base::Value::object();
    parameters["pid"] = pid;
    parameters["listorder"] = "desc";
    parameters["pagenum"] = std::to_string(currentPageNum);
    // A newer request replaces the one on its way; its reply lowers both indicators.
    if (auto task = std::move(m_listTask))
        task->cancel();
    const unsigned request = ++m_listRequest;
    auto weak = weakSelf();
    m_listTask = CommonNetwork::requestFMDetailList(
        parameters, [weak, request, direction](CommonNetwork::FMDetailListResult result, int64_t total) {
            auto self = weak.lock();
            if (!self || request != self->m_listRequest)
                return;
            // The task is released before the ownership check, so a page that lost the context
            // still clears it.
            self->m_listTask.reset();
            if (!self->ownsPlayContext())
                return;
            // The result holds either the rows or a failure string.
            if (auto* rows = std::get_if<FMResourceInfoList>(&result))
                self->afterListReply(direction, rows, std::string(), total);
            else
                self->afterListReply(direction, nullptr, std::get<std::string>(result), total);
        });
}

void OVFMPlayerViewController::afterListReply(long direction, const std::vector<std::shared_ptr<FMResourceInfo>>* rows,
                                              const std::string& failure, int64_t total)
{
    // Both indicators come down whatever the reply held.
    if (m_tabs) {
        m_tabs->setIsRefreshing(false);
        m_tabs->setIsLoadingMore(false);
    }
    auto context = PlayItemInfo::shareObject();
    if (rows && !rows->empty()) {
        // Load-more appends and any other direction replaces. With 20 rows and a total of 45 the
        // list is not last; once 45 rows are held, it is.
        if (direction == 2)
            audioList.insert(audioList.end(), rows->begin(), rows->end());
        else
            audioList = *rows;
        isLastPage = static_cast<int64_t>(audioList.size()) >= total;
        // Only a first-page reply chooses what to play.
        if (currentPageNum == 1)
            chooseFirstPlay();
        resetListState(1, isLastPage, direction);
        freshPlayingAudioStateForToolView();
    } else if (rows) {
        // An empty page undoes the page step (3 back to 2 for load-more, else 1) and marks the
        // list as last.
        currentPageNum = direction == 2 ? currentPageNum - 1 : 1;
        resetListState(audioList.empty() ? 2 : 1, true, direction);
    } else {
        currentPageNum = direction == 2 ? currentPageNum - 1 : 1;
        // Only these two failures change the tabs. A refresh with direction 0 over a shown list
        // changes nothing.
        if (failure == NetFailure::NullError || failure == NetFailure::RequestError) {
            if (!audioList.empty()) {
                if (direction == 1) {
                    // A failed refresh keeps the list and marks it last when it holds fewer than
                    // kPageRows rows.
                    resetListState(1, audioList.size() < kPageRows, 1);
                    fmNotice(kListFailedNotice);
                } else if (direction == 2) {
                    resetListState(1, false, 2);
                    fmNotice(kMoreFailedNotice);
                }
            } else {
                resetListState(2, true, direction);
                playerView()->setPlayState(0);
            }
        }
    }
    // Any reply with rows, even an empty one, republishes the list: the context's videoList and
    // tableInfos get the same items, and its play index is found again.
    if (rows) {
        SharedObjectList::Items items(audioList.begin(), audioList.end());
        context->videoList = items;
        context->tableInfos = std::move(items);
        PlayItemInfo::updatePlayIndex();
        if (m_tabs)
            m_tabs->setAudioList(audioList);
        publishTrackPlace();
    }
    // The page counter and last flag go to the context even after a failure.
    context->curretnPageFM = currentPageNum;
    context->islastPageForFM = isLastPage;
}

void OVFMPlayerViewController::publishTrackPlace()
{
    // The desktop panels follow what the audio player plays: only while it holds audio.
    if (OVAudioPlayerManager::shareObject()->audioPlayer())
        OVAudioPlayerManager::publishTrackPlace();
}

void OVFMPlayerViewController::chooseFirstPlay()
{
    // A history or collection row plays its own item, found by guid. Otherwise the first row
    // plays, and it starts at once unless isNeedNoGapVideo is set.
    if (std::dynamic_pointer_cast<OVSccVideoInfo>(model)) {
        foucusAudioInfoTableForFMSourceId(std::static_pointer_cast<OVSccVideoInfo>(model)->guid());
        return;
    }
    if (audioList.empty())
        return;
    auto context = PlayItemInfo::shareObject();
    currentPlayVideo = audioList.front();
    if (m_tabs)
        m_tabs->setPlayingIndex(0);
    context->playVideo = currentPlayVideo;
    if (!isNeedNoGapVideo)
        startPlayerVideo(false);
}

void OVFMPlayerViewController::foucusAudioInfoTableForFMSourceId(const std::string& sourceId)
{
    auto row = std::dynamic_pointer_cast<OVSccVideoInfo>(model);
    std::optional<size_t> found;
    // The loop does not stop at a match, so the last matching row wins.
    for (size_t i = 0; i < audioList.size(); ++i)
        if (audioList[i] && audioList[i]->source_id() == sourceId)
            found = i;
    if (!found || !row)
        return;
    auto context = PlayItemInfo::shareObject();
    // A history row (sccType 1) resumes from its seen time, for example "125.5" resumes at 125.5.
    // A row marked "已播完", or a time that is not finite or is below zero, starts at 0; other rows
    // always start at 0.
    if (row->sccType() == 1) {
        const std::string seen = row->seenTime();
        const bool finished = GeneralUtils::GetLastTimePlayLocation(seen, row->duration()) == "已播完";
        const double at = base::doubleValue(seen);
        context->start = finished || !std::isfinite(at) || at < 0 ? 0 : at;
    } else {
        context->start = 0;
    }
    changeFMPlayInfoForIndex(static_cast<long>(*found));
}

void OVFMPlayerViewController::changeFMPlayInfoForIndex(long index)
{
    // An index outside the list is ignored.
    if (index < 0 || static_cast<size_t>(index) >= audioList.size())
        return;
    auto context = PlayItemInfo::shareObject();
    currentPlayVideo = audioList[static_cast<size_t>(index)];
    context->playVideo = currentPlayVideo;
    PlayItemInfo::updatePlayIndex();
    if (m_tabs) {
        m_tabs->setPlayingIndex(index);
        m_tabs->focusFMPlayingInfoInTable();
    }
    freshPlayingAudioStateForToolView();
    startPlayerVideo(false);
}

void OVFMPlayerViewController::reloadCurrentPlayingTable()
{
    if (!currentPlayVideo)
        return;
    // Compares pointers, so an equal but separate object is not found.
    auto it = std::find(audioList.begin(), audioList.end(), currentPlayVideo);
    if (it == audioList.end())
        return;
    if (m_tabs) {
        m_tabs->setPlayingIndex(static_cast<long>(it - audioList.begin()));
        m_tabs->focusFMPlayingInfoInTable();
    }
    freshPlayingAudioStateForToolView();
}

// ---- the column's details -------------------------------------------------------------------------

void OVFMPlayerViewController::requestAudioFMColumnInfo()
{
    // Without an id or a network, the details tab shows state 2 at once.
    if (pid.empty() || !DeviceInfo::isNetWorkAvaliable()) {
        resetInfoState(2);
        return;
    }
    base::Value parameters = base::Value::object();
    parameters["pid"] = pid;
    if (auto task = std::move(m_infoTask))
        task->cancel();
    const unsigned request = ++m_infoRequest;
    auto weak = weakSelf();
    m_infoTask = CommonNetwork::requestFMColumnInfo(parameters, [weak, request](std::shared_ptr<FMColumnInfo> info) {
        auto self = weak.lock();
        if (!self || request != self->m_infoRequest)
            return;
        self->m_infoTask.reset();
        if (!self->ownsPlayContext())
            return;
        if (!info) {
            self->resetInfoState(2);
            return;
        }
        // The column's tags are set from fmColumnType before it is stored in the page, the context
        // and the tabs.
        info->setTags(self->fmColumnType);
        self->fmColumnInfo = info;
        PlayItemInfo::shareObject()->fmColumnInfo = info;
        if (self->m_tabs)
            self->m_tabs->setColumnInfo(info);
        self->resetInfoState(1);
        self->publishTrackPlace();
    });
    // An id that cannot be asked for answers at once, before the task is kept.
    if (request != m_infoRequest)
        m_infoTask.reset();
}

void OVFMPlayerViewController::reTryRequestVideoInfo()
{
    // Retries only while the list is empty; a shown list is kept.
    if (!audioList.empty())
        return;
    currentPageNum = 0;
    isLastPage = false;
    requestVideoRelateListWithDirection(0);
    requestAudioFMColumnInfo();
}

// ---- the tool bar ---------------------------------------------------------------------------------

void OVFMPlayerViewController::freshPlayingAudioStateForToolView()
{
    if (!m_toolView)
        return;
    // Both buttons mirror the stores for the page's current item.
    m_toolView->collectButton()->setSelected(OVSccVideoInfo::isCollectVideo(currentPlayVideo));
    m_toolView->downLoadButton()->setSelected(OVSccVideoInfo::isDownLoadVideoInfo(currentPlayVideo));
}

void OVFMPlayerViewController::fmDownLoadAction(ui::Button&)
{
    // Returns quietly when offline, when nothing plays, or when the item is already downloaded.
    // Network status 1 takes the mobile path, which the allowNetCache setting splits; past this
    // guard the log is always sent.
    if (!DeviceInfo::isNetWorkAvaliable() || !currentPlayVideo || OVSccVideoInfo::isDownLoadVideoInfo(currentPlayVideo))
        return;
    QDDownloadManager::sharedQDDownloadManager()->setIsAutoDownLoad(false);
    if (AppDelegate::shared()->networkStatus == 1) {
        if (base::Settings::standard().getBool("allowNetCache"))
            underWWLANSwitchOnDownLoad();
        else
            underWWLANSwitchOffDownLoad();
    } else {
        underWiftDownLoad();
    }
    IntelligentLogInfo::sendIntelligetnLoginfoForRuradUdadiOperationWithOperation(
        kFmIntelligentDownload, fmChannelName(), fmPlayingTitle(), "fm", "", "");
}

void OVFMPlayerViewController::underWiftDownLoad()
{
    // On WiFi: the queued notice, plus a start record.
    queueDownload(kFmQueuedNotice, true);
}

void OVFMPlayerViewController::underWWLANSwitchOffDownLoad()
{
    // On mobile with caching off: the waits-for-WiFi notice, and no record.
    queueDownload(kFmWaitsForWiFiNotice, false);
}

void OVFMPlayerViewController::underWWLANSwitchOnDownLoad()
{
    auto app = AppDelegate::shared();
    // Once the user has agreed, the alert is not shown again; the warning text appears as a notice
    // instead.
    if (app->isHasAlertInWWLAN) {
        QDDownloadManager::sharedQDDownloadManager()->setIsAutoDownLoad(false);
        queueDownload(kFmMobileWarning, true);
        return;
    }
    auto alert = ui::AlertView::make("", kFmMobileWarning, {}, std::string("取消"), {"继续"});
    auto weak = weakSelf();
    // isAlertShow is cleared whatever is pressed; only "继续" records the consent and queues the
    // item.
    ViewBlockView::showWithCompletionHandler(*alert, [weak](int64_t index) {
        auto delegate = AppDelegate::shared();
        delegate->isAlertShow = false;
        if (index != kFmAlertContinue)
            return;
        delegate->isHasAlertInWWLAN = true;
        QDDownloadManager::sharedQDDownloadManager()->setIsAutoDownLoad(false);
        if (auto self = weak.lock())
            self->queueDownload(kFmQueuedNotice, true);
    });
}

void OVFMPlayerViewController::queueDownload(const char* queuedNotice, bool sendsRecord)
{
    // The item is copied, so a later change of the current item does not change what is queued.
    auto item = currentPlayVideo;
    if (!item)
        return;
    auto manager = QDDownloadManager::sharedQDDownloadManager();
    // When the engine starts this item, the download button is selected, but only if the button
    // still exists and the item counts as downloaded.
    std::weak_ptr<ui::Button> weakButton = m_toolView ? m_toolView->downLoadButton() : nullptr;
    manager->setStartDownload([item, weakButton] {
        if (auto button = weakButton.lock(); button && OVSccVideoInfo::isDownLoadVideoInfo(item))
            button->setSelected(true);
    });
    const std::string text = queuedNotice;
    // A null row means the engine refused the item and shows the refused notice; otherwise the
    // given notice appears, with the record when asked for.
    QDDownloadManager::downloadArrayWithCompletion({item}, [item, text, sendsRecord](const auto& row) {
        if (!row) {
            fmNotice(kFmRefusedNotice);
            return;
        }
        fmNotice(text);
        if (sendsRecord)
            OVLogsObject::sendVideoDownLoadInfo(item, "start", "play_fm_v");
    });
    // The engine keeps no hold on this page afterwards.
    manager->setStartDownload(nullptr);
}

void OVFMPlayerViewController::fmCollectAction(ui::Button& sender)
{
    OVLogsObject::sendActionLogEventType(kFmActionCollect);
    // Offline or with nothing playing, only the log is sent.
    if (!DeviceInfo::isNetWorkAvaliable() || !currentPlayVideo)
        return;
    // The button flips first, and the store then decides its final state.
    sender.setSelected(!sender.isSelected());
    auto item = PlayItemInfo::shareObject()->playVideo;
    if (sender.isSelected()) {
        // The button follows what the store kept.
        const bool stored = static_cast<bool>(OVSccVideoInfo::collectVideoInfo(item));
        sender.setSelected(stored);
        if (stored)
            fmNotice("收藏成功");
    } else {
        // After cancelling, the button follows whether the item is still collected; the notice is
        // shown either way.
        OVSccVideoInfo::cancleCollectVideo(item);
        sender.setSelected(OVSccVideoInfo::isCollectVideo(item));
        fmNotice("取消收藏");
    }
}

void OVFMPlayerViewController::fmShareAction(ui::Button&)
{
    OVLogsObject::sendActionLogEventType(kFmActionShare);
    if (!DeviceInfo::isNetWorkAvaliable() || !currentPlayVideo)
        return;
    const auto address = currentPlayVideo->getAudioPlayUrl();
    // Sharing needs a play address of at least 5 UTF-16 units; a 4-character address returns
    // without sharing.
    if (!address || base::utf16Length(*address) < 5 || !IsCanShareForcurrentPlayingInfo())
        return;
    OVLogsObject::sendPageLogForVideoPlayerPage();
    shareVC()->showAnimation();
}

// ---- orientation and appearance -------------------------------------------------------------------

void OVFMPlayerViewController::showOrHiddenOtherViews(bool hidden)
{
    if (m_toolView)
        m_toolView->barView()->setHidden(hidden);
    if (m_tabs)
        m_tabs->viewController()->view()->setHidden(hidden);
}

void OVFMPlayerViewController::changeOrientation(bool isFullScreen)
{
    // Full screen hides the tool bar, the tabs and the back button.
    showOrHiddenOtherViews(isFullScreen);
    backButton()->setHidden(isFullScreen);
    OVLogsObject::sendPageLogForVideoPlayerPage();
    // Closes the current page log and opens the horizontal or vertical page name.
    OVLogsObject::beginShowPage(isFullScreen ? "play_fm_h" : "play_fm_v");
}

void OVFMPlayerViewController::viewWillAppear(bool animated)
{
    OVBasePlayerViewController::viewWillAppear(animated);
    // The navigation bar hides without animation, and the status bar is hidden with light content.
    AppDelegate::shared()->isFromAudioEnter = false;
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(true, false);
    setStatusBar(true, true);
}

void OVFMPlayerViewController::viewDidAppear(bool animated)
{
    OVBasePlayerViewController::viewDidAppear(animated);
    OVLogsObject::beginShowPage("play_fm_v");
}

void OVFMPlayerViewController::viewWillDisappear(bool animated)
{
    OVBasePlayerViewController::viewWillDisappear(animated);
    // The chosen tab is remembered only while audio plays.
    if (m_tabs && OVAudioPlayerManager::shareObject()->isAudioPlaying())
        PlayItemInfo::shareObject()->fmPageIndex = m_tabs->currentIndex();
    OVLogsObject::sendPageLogForVideoPlayerPage();
}

void OVFMPlayerViewController::cancelRequests()
{
    // The counters are bumped before cancelling, so even a reply already under way is dropped.
    ++m_listRequest;
    ++m_infoRequest;
    if (auto task = std::move(m_listTask))
        task->cancel();
    if (auto task = std::move(m_infoTask))
        task->cancel();
}
