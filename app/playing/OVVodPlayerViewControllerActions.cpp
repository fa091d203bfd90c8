// The detail page's actions on the playing video: the author's page and following him,
// keeping the video offline, favourites and the share panel.
#include "app/playing/OVVodPlayerViewController.h"

#include "app/api/CommonNetwork.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/ViewBlockView.h"
#include "app/model/OVChannelInfo.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/OVVideoInfo.h"
#include "app/offline/QDDownloadManager.h"
#include "app/player/OVPlayerView.h"
#include "app/player/PlayItemInfo.h"
#include "app/playing/OVVodBannerADView.h"
#include "app/playing/OVVodTableHeadView.h"
#include "app/playing/OVVodVideoToolView.h"
#include "app/playing/OVVodWeMediaView.h"
#include "app/share/ShareViewController.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/RouterScreens.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/CollectVideoInfo.h"
#include "app/stats/IntelligentLogInfo.h"
#include "app/stats/LogStatistics.h"
#include "app/stats/OVLogsObject.h"
#include "app/wemedia/ViewControllerBaseSubscribe.h"
#include "platform/base/Json.h"
#include "platform/base/Settings.h"
#include "platform/base/Strings.h"
#include "platform/store/ManagedObject.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TopMessage.h"

namespace {

// Event codes passed to OVLogsObject::sendActionLogEventType by the author-page, download,
// favourite and share-panel actions below.
constexpr ActionLogEventType kVodActionAuthorPage = 127;
constexpr ActionLogEventType kVodActionDownload = 134;
constexpr ActionLogEventType kVodActionCollect = 135;
constexpr ActionLogEventType kVodActionSharePanel = 179;
// Operations of the recommendation log.
constexpr uint32_t kVodIntelligentCollect = 1;
constexpr uint32_t kVodIntelligentDownload = 5;
// The alert's completion handler in underWWLANSwitchOnDownLoad goes on only when the tapped index
// equals this value; any other index, such as the cancel button, ends the flow there.
constexpr long kVodAlertContinue = 1;

// Shows text as a top message; every notice from the download and favourite actions goes through
// it.
void vodActionNotice(const std::string& text)
{
    ui::TopMessage::show(text, ui::TopMessageType::Message);
}

// A text field of a stored item of any kind; "" for a plain model or a missing field.
std::string vodItemText(const std::shared_ptr<base::Object>& item, const char* key)
{
    auto row = std::dynamic_pointer_cast<store::ManagedObject>(item);
    return row && row->hasKey(key) ? row->getString(key) : std::string();
}

// The name of the channel the user came from, for the recommendation log.
std::string vodEditorChannelName()
{
    // The channel is looked up by AppDelegate's echannelId; an unknown id gives "" in the
    // recommendation log.
    auto channel = OVChannelInfo::getChannelInfoByChannelId(AppDelegate::shared()->echannelId);
    return channel ? channel->channelName() : std::string();
}

} // namespace

// Each handler holds only a weak reference to the controller, so a tap after the page is gone does
// nothing and the buttons never keep the page alive.
void OVVodPlayerViewController::addFollowAndBannerTargets(OVVodTableView& table)
{
    auto weak = weakSelf();
    auto head = table.vodHeadView();
    // When the head view has no author row, only the banner's image button gets a target.
    if (head->weMediaView) {
        head->weMediaView->detailButton->addTarget(
            [weak](ui::Control&) {
                if (auto self = weak.lock())
                    self->showCurrentWemediaInfo();
            },
            ui::ControlEventTouchUpInside);
        head->weMediaView->followButton->addTarget(
            [weak](ui::Control& control) {
                if (auto self = weak.lock())
                    self->followWeMediaAction(static_cast<ui::Button&>(control));
            },
            ui::ControlEventTouchUpInside);
    }
    table.bannerAdView()->adImgButton->addTarget(
        [weak](ui::Control& control) {
            if (auto self = weak.lock())
                self->showAdWebViewAction(static_cast<ui::Button&>(control));
        },
        ui::ControlEventTouchUpInside);
}

void OVVodPlayerViewController::addToolBarTargets(OVVodVideoToolView& tool)
{
    auto weak = weakSelf();
    using Action = void (OVVodPlayerViewController::*)(ui::Button&);
    // Pairs each tool button with the member function its tap calls; null buttons are skipped, so
    // a tool view lacking one still gets the others wired.
    const std::pair<std::shared_ptr<ui::Button>, Action> actions[] = {
        {tool.downLoadButton, &OVVodPlayerViewController::vodDownLoadAction},
        {tool.collectButton, &OVVodPlayerViewController::vodCollectAction},
        {tool.shareButton, &OVVodPlayerViewController::vodShareAction},
    };
    for (const auto& [button, action] : actions) {
        if (!button)
            continue;
        button->addTarget(
            [weak, action](ui::Control& control) {
                if (auto self = weak.lock())
                    ((*self).*action)(static_cast<ui::Button&>(control));
            },
            ui::ControlEventTouchUpInside);
    }
}

// ---- the author ------------------------------------------------------------------------------

void OVVodPlayerViewController::showCurrentWemediaInfo()
{
    // Without an author id nothing is logged and no page is pushed.
    if (!playInfo || playInfo->we_id().empty())
        return;
    OVLogsObject::sendActionLogEventType(kVodActionAuthorPage);
    auto page = RouterScreens::make(RouterScreens::Kind::WeMedia);
    // A screen that is not a WeMediaScreen is still pushed, just without being given the id.
    if (auto screen = std::dynamic_pointer_cast<WeMediaScreen>(page))
        screen->initWithWeMediaId(playInfo->we_id());
    ViewControllerBase::pushViewController(*this, page, false);
}

// Asks to follow when the button is not selected and to unfollow when it is; taps are ignored
// while offline, while the player's video is loading, or while an earlier request is still
// pending.
void OVVodPlayerViewController::followWeMediaAction(ui::Button& button)
{
    if (!DeviceInfo::isNetWorkAvaliable() || !playInfo || isSubscribeReq || playInfo->we_id().empty())
        return;
    if (m_playerView && m_playerView->isVideoLoading())
        return;
    // Set before the request so a second tap returns at the guard above;
    // afterWeMediaFollowedRequest clears it.
    isSubscribeReq = true;
    auto weak = weakSelf();
    ViewControllerBase::userSubscribeWeMediaAction(*this, playInfo->we_id(), playInfo->we_name(), !button.isSelected(),
                                                   [weak](bool success) {
                                                       if (auto self = weak.lock())
                                                           self->afterWeMediaFollowedRequest(success);
                                                   });
}

// On success the button is flipped locally rather than read back from the server; on failure it
// stays as it was. The pending flag is cleared either way, so the next tap can go through.
void OVVodPlayerViewController::afterWeMediaFollowedRequest(bool success)
{
    auto row = vodTableView()->vodHeadView()->weMediaView;
    if (success && row)
        row->followButton->setSelected(!row->followButton->isSelected());
    isSubscribeReq = false;
}

// For a logged-in user and a video with an author, the follow button is set from the server's
// answer; otherwise it shows not followed. Offline or with no play item the button is left
// untouched.
void OVVodPlayerViewController::checkWeMediaSubscribeRelation()
{
    if (!playInfo || !DeviceInfo::isNetWorkAvaliable())
        return;
    const std::string weId = playInfo->we_id();
    auto user = OVLoginUserInfo::isLogin() ? OVLoginUserInfo::getCurrentLoginUserInfo() : nullptr;
    if (!weId.empty() && user) {
        auto weak = weakSelf();
        CommonNetwork::requestGetSubInfoWithWeMediaId(weId, user->userId(),
                                                      [weak, weId](std::optional<base::Value> reply) {
                                                          auto self = weak.lock();
                                                          if (self && self->playInfo && self->playInfo->we_id() == weId)
                                                              self->afterFromNetCheck(reply);
                                                      });
        return;
    }
    if (auto row = vodTableView()->vodHeadView()->weMediaView)
        row->followButton->setSelected(false);
}

// Reads "followed" from the last element of "weMediaList"; a missing reply, a non-object reply, an
// empty list or a non-object last entry all mean not followed. Example:
// {"weMediaList":[{"followed":true}]} selects the button.
void OVVodPlayerViewController::afterFromNetCheck(const std::optional<base::Value>& reply)
{
    bool followed = false;
    const base::Value* list = reply && reply->is_object() ? base::getArray(*reply, "weMediaList") : nullptr;
    if (list && !list->empty() && list->back().is_object())
        followed = base::getBool(list->back(), "followed");
    if (auto row = vodTableView()->vodHeadView()->weMediaView)
        row->followButton->setSelected(followed);
}

// ---- download ---------------------------------------------------------------------------------

void OVVodPlayerViewController::vodDownLoadAction(ui::Button&)
{
    // Logged before the guards, so the tap counts even when offline or when the video is already
    // downloaded.
    OVLogsObject::sendActionLogEventType(kVodActionDownload);
    if (!DeviceInfo::isNetWorkAvaliable() || !playInfo || OVSccVideoInfo::isDownLoadVideoInfo(playInfo))
        return;
    QDDownloadManager::sharedQDDownloadManager()->setIsAutoDownLoad(false);
    auto app = AppDelegate::shared();
    // Only networkStatus 1 leads to the allowNetCache setting check; any other value queues the
    // download at once with the start record.
    if (app->networkStatus != 1)
        underWiftDownLoad();
    else if (base::Settings::standard().getBool("allowNetCache"))
        underWWLANSwitchOnDownLoad();
    else
        underWWLANSwitchOffDownLoad();
}

void OVVodPlayerViewController::underWiftDownLoad()
{
    queueDownload(kDownloadQueued, true);
}

// Used when networkStatus is 1 and allowNetCache is off: a different notice and no start record.
void OVVodPlayerViewController::underWWLANSwitchOffDownLoad()
{
    // The engine keeps it waiting for Wi-Fi; its record goes when it starts.
    queueDownload(kDownloadWaitsForWiFi, false);
}

// Once the user has accepted the warning, downloads are queued at once with the warning text as
// their notice; otherwise an alert asks first, and isAlertShow stays true until it is answered.
void OVVodPlayerViewController::underWWLANSwitchOnDownLoad()
{
    auto app = AppDelegate::shared();
    if (app->isHasAlertInWWLAN) {
        QDDownloadManager::sharedQDDownloadManager()->setIsAutoDownLoad(false);
        queueDownload(kDownloadWarning, true);
        return;
    }
    auto alert = ui::AlertView::make("", kDownloadWarning, {}, std::string("取消"), {"继续"});
    app->isAlertShow = true;
    auto weak = weakSelf();
    ViewBlockView::showWithCompletionHandler(*alert, [weak](int64_t index) {
        auto delegate = AppDelegate::shared();
        delegate->isAlertShow = false;
        if (index != kVodAlertContinue)
            return;
        // Remembered on the AppDelegate, so later downloads take the branch above without asking
        // again.
        delegate->isHasAlertInWWLAN = true;
        QDDownloadManager::sharedQDDownloadManager()->setIsAutoDownLoad(false);
        // The alert flags are updated even if the page is gone; only the queueing needs the page.
        if (auto self = weak.lock())
            self->queueDownload(kDownloadQueued, true);
    });
}

// Registers a start callback that sets the download button to whether playInfo is now downloaded,
// hands the video to the manager, then clears the callback. The completion shows kDownloadRefused
// for a null row; otherwise it shows the notice, optionally sends the start record, and logs the
// download for recommendations.
void OVVodPlayerViewController::queueDownload(const char* queuedNotice, bool sendsRecord)
{
    // A copy of the pointer, so the completion logs the video that was queued even if playInfo
    // changes later.
    auto record = playInfo;
    if (!record)
        return;
    auto manager = QDDownloadManager::sharedQDDownloadManager();
    auto weak = weakSelf();
    // Weak references, so the manager's callback keeps neither the page nor the button alive.
    std::weak_ptr<ui::Button> weakButton = toolView()->downLoadButton;
    manager->setStartDownload([weak, weakButton] {
        auto self = weak.lock();
        auto button = weakButton.lock();
        if (self && button)
            button->setSelected(OVSccVideoInfo::isDownLoadVideoInfo(self->playInfo));
    });
    // The completion owns a copy of the text rather than the caller's pointer.
    const std::string notice = queuedNotice;
    QDDownloadManager::downloadArrayWithCompletion(
        {record}, [record, notice, sendsRecord](const std::shared_ptr<OVSccVideoInfo>& row) {
            if (!row) {
                vodActionNotice(kDownloadRefused);
                return;
            }
            vodActionNotice(notice);
            if (sendsRecord)
                OVLogsObject::sendVideoDownLoadInfo(record, "start", "play_video_v");
            IntelligentLogInfo::sendIntelligetnLoginfoForRuradUdadiOperationWithOperation(
                kVodIntelligentDownload, vodEditorChannelName(),
                vodItemText(PlayItemInfo::shareObject()->playVideo, "title"), "video", "", "");
        });
    // Whatever happened, the engine keeps no hold on this page.
    manager->setStartDownload(nullptr);
}

// ---- favourites and sharing ----------------------------------------------------------------------

void OVVodPlayerViewController::vodCollectAction(ui::Button& button)
{
    if (!DeviceInfo::isNetWorkAvaliable() || !playInfo)
        return;
    OVLogsObject::sendActionLogEventType(kVodActionCollect);
    // The button flips first, then is corrected from the stored result.
    const bool adding = !button.isSelected();
    button.setSelected(adding);
    if (adding) {
        // A null result means the favourite was not stored: the button reverts and no notice or
        // log is sent.
        const bool stored = static_cast<bool>(OVSccVideoInfo::collectVideoInfo(playInfo));
        button.setSelected(stored);
        if (!stored)
            return;
        vodActionNotice("收藏成功");
    } else {
        OVSccVideoInfo::cancleCollectVideo(playInfo);
        // After cancelling, the button shows whether the video is still a favourite, but the
        // notice is shown regardless.
        button.setSelected(OVSccVideoInfo::isCollectVideo(playInfo));
        vodActionNotice("取消收藏");
    }
    // For a home-page item the notice is shown but no favourite logs are sent.
    if (std::dynamic_pointer_cast<OVHomeInfo>(PlayItemInfo::shareObject()->playVideo))
        return;
    auto app = AppDelegate::shared();
    // The channel id is sent only for channel videos not opened from search; otherwise it is
    // empty.
    const bool channelVideo = playInfo->isChannelVideo() && !isFromSearch;
    auto record = std::make_shared<CollectVideoInfo>();
    record->initData();
    auto logs = OVLogsObject::shareObject();
    record->setCollectInfoWithvideoId(playInfo->guid(), channelVideo ? app->echannelId : std::string(),
                                      playInfo->searchPath(), playInfo->we_id(), adding,
                                      logs ? logs->currentPageId.value_or("") : std::string());
    LogStatistics::sendLogWithCollectInfo(record);
    IntelligentLogInfo::sendIntelligetnLoginfoForRuradUdadiOperationWithOperation(
        kVodIntelligentCollect, vodEditorChannelName(), playInfo->title(), "video", adding ? "yes" : "no", "");
}

void OVVodPlayerViewController::vodShareAction(ui::Button&)
{
    // Sharing needs network, a play item whose mUrl is longer than 4 UTF-16 units (so "http" alone
    // fails), and IsCanShareForcurrentPlayingInfo.
    if (!DeviceInfo::isNetWorkAvaliable() || !playInfo || base::utf16Length(playInfo->mUrl()) <= 4
        || !IsCanShareForcurrentPlayingInfo())
        return;
    OVLogsObject::sendActionLogEventType(kVodActionSharePanel);
    OVLogsObject::sendPageLogForVideoPlayerPage();
    shareVC()->showAnimation();
}
