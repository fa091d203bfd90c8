/*
 * Plays the videos of one topic. The page shows a banner on top, the player under it, and the
 * topic's sections in a list at the bottom. preparePlayTopicVideInfo reads the topic's type and id
 * from a home row, a topic row or a push payload, then requests the topic's details. The details
 * reply fills the list and rebuilds m_topicVideoArray, which the play context also uses as its
 * video list. It then plays the first video and asks for an ad, which the ad reply inserts into
 * the first section. Both replies are dropped after leaving or after a newer request, through
 * m_gone and the request counters. The list mark follows the playing item through
 * afterADRequestFocus.
 */
#include "app/playing/OVTopicPlayerViewController.h"

#include <algorithm>

#include "app/api/CommonNetwork.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/OVWaitingView.h"
#include "app/foundation/ScreenMode.h"
#include "app/foundation/ViewScreenSizes.h"
#include "app/model/ADNormalInfo.h"
#include "app/model/OVADConfigVideo.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVHomeTopicInfo.h"
#include "app/model/OVTopicDetailInfo.h"
#include "app/model/OVVideoInfo.h"
#include "app/player/OVAudioPlayerManager.h"
#include "app/player/OVPlayerView.h"
#include "app/player/PlayItemInfo.h"
#include "app/playing/DetailViewParts.h"
#include "app/shell/AppDelegate.h"
#include "app/stats/IntelligentLogInfo.h"
#include "app/stats/OVLogsObject.h"
#include "app/webpages/OVWebViewController.h"
#include "platform/base/Json.h"
#include "platform/base/Strings.h"
#include "platform/net/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TopMessage.h"

namespace {

double topicLongSide()
{
    const base::DeviceProfile& p = base::DeviceProfile::current();
    // The screen's longer side, whatever the orientation.
    return p.pointWidth > p.pointHeight ? p.pointWidth : p.pointHeight;
}

std::string topicFirstImage(const std::string& imageList)
{
    // The first entry of a "|||"-separated list, or empty when there is none.
    auto parts = base::split(imageList, "|||");
    return parts.empty() ? std::string() : parts.front();
}

// The height under the banner and the player.
double topicListHeight()
{
    return topicLongSide() - OVTopicPlayerViewController::kBannerHeight
        - DetailViewParts::key("BigVideoPicCell_pic_height");
}

// The first section holding the item, and the item's row in it.
std::optional<ui::IndexPath> topicRowOf(const OVTopicTableView::Sections& sections, const base::Object* item)
{
    // Rows are matched by pointer identity, sections from first to last; empty sections are
    // skipped.
    for (size_t s = 0; s < sections.size(); ++s) {
        if (!sections[s])
            continue;
        const auto& rows = sections[s]->detailList;
        for (size_t r = 0; r < rows.size(); ++r)
            if (rows[r].get() == item)
                return ui::IndexPath(static_cast<int>(s), static_cast<int>(r));
    }
    return std::nullopt;
}

bool topicInReview()
{
    // When this flag is set, no topic ad is requested.
    return AppDelegate::shared()->isRealInReview;
}

} // namespace

OVTopicPlayerViewController::OVTopicPlayerViewController() = default;

OVTopicPlayerViewController::~OVTopicPlayerViewController()
{
    // Also marks the page gone, so any reply still in flight does nothing.
    cancelTopicRequests();
}

std::weak_ptr<OVTopicPlayerViewController> OVTopicPlayerViewController::weakSelf()
{
    // Needs the controller to be owned by a shared_ptr.
    return std::static_pointer_cast<OVTopicPlayerViewController>(shared_from_this());
}

// ---- views -------------------------------------------------------------------------------

std::string OVTopicPlayerViewController::bannerPlaceholderName()
{
    const base::DeviceProfile& p = base::DeviceProfile::current();
    // The three listed pixel sizes use one banner picture; every other screen uses the "_i5" one.
    const bool known =
        ScreenMode::isMode(p, 1242, 2208) || ScreenMode::isMode(p, 750, 1334) || ScreenMode::isMode(p, 1125, 2001);
    return known ? "player_topic_head" : "player_topic_head_i5";
}

std::shared_ptr<ui::ImageView> OVTopicPlayerViewController::topicHeadImgView()
{
    // Built once. A tap on it goes to headImgTapAction through a weak reference.
    if (m_topicHeadImgView)
        return m_topicHeadImgView;
    auto banner = std::make_shared<ui::ImageView>();
    banner->setBackgroundColor(ui::Color::rgba255(245, 245, 245));
    banner->setUserInteractionEnabled(true);
    banner->setImage(ui::Image::named(bannerPlaceholderName()));
    auto weak = weakSelf();
    banner->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock())
            self->headImgTapAction();
    }));
    m_topicHeadImgView = banner;
    return banner;
}

std::shared_ptr<OVTopicTableView> OVTopicPlayerViewController::topicTableView()
{
    if (m_topicTableView)
        return m_topicTableView;
    // Made once, portrait width and topicListHeight tall, with this controller as its delegate.
    auto table = OVTopicTableView::initWithFrame(ui::Rect(0, 0, ViewScreenSizes::portraitWidth(), topicListHeight()),
                                                 ui::TableViewStyle::Plain);
    table->topicDelegate = std::static_pointer_cast<OVTopicTableViewDelegate>(
        std::static_pointer_cast<OVTopicPlayerViewController>(shared_from_this()));
    m_topicTableView = table;
    return table;
}

std::shared_ptr<ui::Button> OVTopicPlayerViewController::shareButton()
{
    if (m_shareButton)
        return m_shareButton;
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    // The share icon sits on a round background in both states; a tap runs
    // verticalPlayerShareAction.
    button->setImageEdgeInsets(ui::EdgeInsets{kShareImageInset, kShareImageInset, kShareImageInset, kShareImageInset});
    button->setImage(ui::Image::named("player_share_normalicon"), ui::ControlStateNormal);
    button->setImage(ui::Image::named("player_share_highicon"), ui::ControlStateHighlighted);
    for (unsigned state : {ui::ControlStateNormal, ui::ControlStateHighlighted})
        button->setBackgroundImage(ui::Image::named("player_circlebg"), state);
    auto weak = weakSelf();
    button->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock())
                self->verticalPlayerShareAction();
        },
        ui::ControlEventTouchUpInside);
    m_shareButton = button;
    return button;
}

// ---- loading and layout ---------------------------------------------------------------------

void OVTopicPlayerViewController::viewDidLoad()
{
    auto context = PlayItemInfo::shareObject();
    context->setModelType(PlayModelType::Topic);
    OVBasePlayerViewController::viewDidLoad();
    // The context is switched to topic before the base loading runs, and the ad configuration's
    // topic count is reset to 0.
    OVADConfigVideo::shareInstance()->setTopicCount(0);

    auto root = view();
    // The player starts just under the banner.
    playerView()->resetPlayerViewFrame(ui::Rect(0, kBannerHeight, ViewScreenSizes::portraitWidth(),
                                                DetailViewParts::key("BigVideoPicCell_pic_height")));
    root->addSubview(topicHeadImgView());
    root->addSubview(shareButton());
    root->addSubview(topicTableView());
    showBackButtonBackGroungImag(true);
    // Keeps the back button above the banner that was added after it.
    root->bringSubviewToFront(backButton());
    // The load failure view reports to freshCurrentRequestByOVLoadDataFailView.
    loadFailView()->loadFailDelegate = std::static_pointer_cast<OVLoadDataFailViewDelegate>(
        std::static_pointer_cast<OVBasePlayerViewController>(shared_from_this()));
    updateSubViewsViewConstraints();

    // The player's own back control keeps the base screen's back: the page's tear-down.
    auto weak = weakSelf();
    playerView()->changeOrientationBlock = [weak](bool isFullScreen) {
        if (auto self = weak.lock())
            self->changeOrientation(isFullScreen);
    };
    // When the player moves on, the passed item is ignored and only the list mark is moved to the
    // context's current item.
    playerView()->playNextBlock = [weak](const std::shared_ptr<base::Object>&) {
        if (auto self = weak.lock())
            self->aotoFocusPlayTopicInfo();
    };
    // Log status 0 only in video mode, with no audio playing and an item already in the context.
    if (!context->isAudioMode && !OVAudioPlayerManager::shareObject()->isAudioPlaying() && context->playVideo)
        playerView()->setLogStatus(0);
}

void OVTopicPlayerViewController::updateSubViewsViewConstraints()
{
    OVBasePlayerViewController::updateSubViewsViewConstraints();
    auto root = view();
    auto playerRoot = playerView()->view();
    topicHeadImgView()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*root);
        make.right.equalTo(*root);
        make.top.equalTo(*root);
        make.height.equalTo(kBannerHeight);
    });
    // Share and back are squares of the same size in the banner's two top corners.
    shareButton()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(*root);
        make.top.equalTo(*root);
        make.width.equalTo(kShareButtonSide);
        make.height.equalTo(kShareButtonSide);
    });
    backButton()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*root);
        make.top.equalTo(*root);
        make.width.equalTo(kShareButtonSide);
        make.height.equalTo(kShareButtonSide);
    });
    const double height = topicListHeight();
    // The list, the waiting view and the failure view share one frame under the player, so
    // whichever is shown covers that same area.
    for (const std::shared_ptr<ui::View>& below :
         {std::static_pointer_cast<ui::View>(topicTableView()), std::static_pointer_cast<ui::View>(waitingView()),
          std::static_pointer_cast<ui::View>(loadFailView())}) {
        below->remakeConstraints([&](ui::ConstraintMaker& make) {
            make.top.equalTo(playerRoot->bottomAnchor());
            make.left.equalTo(*root);
            make.right.equalTo(*root);
            make.height.equalTo(height);
        });
    }
}

// ---- opening ----------------------------------------------------------------------------------

void OVTopicPlayerViewController::preparePlayTopicVideInfo(const std::shared_ptr<base::Object>& item)
{
    // An item of any other kind leaves the type and id empty, so the detail request below returns
    // without asking. A topic row's empty abstract keeps the single-space description, and a push
    // gives an empty one.
    auto context = PlayItemInfo::shareObject();
    std::string type;
    std::string id;
    std::string desc = " ";
    std::optional<std::string> tag;
    if (auto home = std::dynamic_pointer_cast<OVHomeInfo>(item)) {
        type = home->memberType();
        id = home->meb_topicId();
        context->homeImageUrl = topicFirstImage(home->imageList());
        context->homeTitle = home->title();
        tag = type;
    } else if (auto row = std::dynamic_pointer_cast<OVHomeTopicInfo>(item)) {
        type = row->memberType();
        id = row->topicId();
        if (!row->abstractDesc().empty())
            desc = row->abstractDesc();
        context->homeImageUrl = row->image();
        context->homeTitle = row->title();
        tag = type;
    } else if (auto push = std::dynamic_pointer_cast<PlayPushPayload>(item)) {
        if (push->payload.is_object()) {
            type = base::getString(push->payload, "type");
            id = base::getString(push->payload, "videoId");
        }
        desc.clear();
        context->homeImageUrl.clear();
        context->homeTitle.clear();
        tag = type;
    }
    // The page's views are built here, before the push.
    view();
    auto table = topicTableView();
    table->topicDesc = desc;
    topicType = type;
    topicId = id;
    context->topicId = id;
    context->topicType = type;
    table->showTopicTableHeadViewWithDesc(desc);
    // The recommendation tag is the member type, or the push's "type" value.
    if (tag)
        IntelligentLogInfo::setPlayItemInfoIntelTag(*tag, false);
    reqeustCurrentTopicDetailInfo();
}

void OVTopicPlayerViewController::preparePlayTopicVideInfo(const base::Value& openItem)
{
    // The dictionary is wrapped as a push payload; one that is not an object gives an empty type
    // and id.
    preparePlayTopicVideInfo(std::make_shared<PlayPushPayload>(openItem));
}

void OVTopicPlayerViewController::goOnPlayAudioFromAudioEnterInTopicPlayer()
{
    // Builds the views, then takes the topic back from the shared context and resumes audio play.
    view();
    auto context = PlayItemInfo::shareObject();
    topicType = context->topicType;
    topicId = context->topicId;
    playerView()->playAudioFromAudioEnter();
    auto detail = context->topicDetailInfo;
    // Without stored details, or with no subtopics, the list stays empty.
    if (!detail || detail->subTopicList.empty())
        return;
    // The current item is kept across the rebuild of the list and the sharing step, so the resumed
    // item stays the playing one.
    auto current = context->playVideo;
    showTopicDetail(detail);
    context->topicDetailInfo = detail;
    context->videoList.share(m_topicVideoArray);
    context->playVideo = current;
    PlayItemInfo::updatePlayIndex();
    // The first showing hands this index back to the context: it must be the current item's.
    savePlayIndex = context->playIndex;
    // Marks the resumed item's row, and then asks for the ad unless the app is in review.
    afterADRequestFocus();
    if (!topicInReview())
        requestTopicAd(true);
}

// ---- the topic ----------------------------------------------------------------------------------

void OVTopicPlayerViewController::showNoNetworkMessage()
{
    ui::TopMessage::show(kNoNetworkMessage, ui::TopMessageType::Message);
}

void OVTopicPlayerViewController::reqeustCurrentTopicDetailInfo()
{
    // Returns when the id or type is missing, or once the page is gone.
    if (topicId.empty() || topicType.empty() || m_gone)
        return;
    // Without a network, the failure view shows and play is held at state 0.
    if (!DeviceInfo::isNetWorkAvaliable()) {
        showNoNetworkMessage();
        showLoadFailViewForDefault();
        playerView()->setPlayState(0);
        return;
    }
    hiddenLoadFailView();
    showWaitingView();
    OVADConfigVideo::shareInstance()->setSubject(topicId);
    if (m_detailTask)
        m_detailTask->cancel();
    // Each request gets a new number. A reply whose number is not the latest, or that arrives
    // after leaving, is dropped.
    const unsigned request = ++m_detailRequest;
    auto weak = weakSelf();
    m_detailTask = CommonNetwork::requestTopicDetailWithType(
        topicType, topicId, [weak, request](std::shared_ptr<OVTopicDetailInfo> detail) {
            auto self = weak.lock();
            if (!self || self->m_gone || request != self->m_detailRequest)
                return;
            self->m_detailTask.reset();
            // A failed reply sets play state 0; afterRequestTopicDetailInfo then shows the retry
            // view.
            if (!detail)
                self->playerView()->setPlayState(0);
            self->afterRequestTopicDetailInfo(detail);
        });
}

void OVTopicPlayerViewController::afterRequestTopicDetailInfo(const std::shared_ptr<OVTopicDetailInfo>& detail)
{
    hiddenWaitingView();
    if (!detail) {
        showLoadFailViewForRetry();
        return;
    }
    // A topic with no subtopics hides the waiting view and shows nothing else.
    if (detail->subTopicList.empty())
        return;
    showTopicDetail(detail);
    auto context = PlayItemInfo::shareObject();
    context->topicDetailInfo = detail;
    context->videoList.share(m_topicVideoArray);
    // Plays the topic's first video, or nothing if it has no video rows.
    context->playVideo = m_topicVideoArray->empty() ? nullptr : m_topicVideoArray->front();
    PlayItemInfo::updatePlayIndex();
    startPlayerVideo(false);
    // The ad comes after play has started, and not in review.
    if (!topicInReview())
        requestTopicAd(false);
}

void OVTopicPlayerViewController::showTopicDetail(const std::shared_ptr<OVTopicDetailInfo>& detail)
{
    topicDetailInfo = detail;
    const base::Value& extend = detail->extendData;
    // The banner takes the "image" of extendData's first entry, with the placeholder shown until
    // it loads; an empty image leaves the banner as it was.
    if (extend.is_array() && !extend.empty()) {
        const std::string image = base::getString(extend[0], "image");
        if (!image.empty())
            ui::ImageLoader::setImage(*topicHeadImgView(), image, ui::Image::named(bannerPlaceholderName()));
    }
    auto table = topicTableView();
    table->showTopicTableHeadViewWithDesc(detail->desc);
    table->topicListArray = OVTopicSection::sectionsOf(*detail);
    table->reloadData();
    // The same list object stays the play context's.
    m_topicVideoArray->clear();
    // Only video rows are kept, in section and row order: sections [v1, link] and [v2] give [v1,
    // v2].
    for (const auto& section : table->topicListArray)
        for (const auto& row : section->detailList)
            if (std::dynamic_pointer_cast<OVVideoInfo>(row))
                m_topicVideoArray->push_back(row);
}

// ---- the ad -----------------------------------------------------------------------------------

void OVTopicPlayerViewController::requestTopicAd(bool afterResume)
{
    if (m_gone)
        return;
    // A newer ad request replaces the pending one; only the reply with the latest number is used.
    if (m_adTask)
        m_adTask->cancel();
    const unsigned request = ++m_adRequest;
    auto weak = weakSelf();
    m_adTask = CommonNetwork::requestADTopicInfoWithType(
        topicType, topicId, [weak, request, afterResume](std::shared_ptr<ADNormalInfo> ad) {
            auto self = weak.lock();
            if (!self || self->m_gone || request != self->m_adRequest)
                return;
            self->m_adTask.reset();
            self->afterRequestTopicAd(ad, afterResume);
        });
}

void OVTopicPlayerViewController::afterRequestTopicAd(const std::shared_ptr<ADNormalInfo>& ad, bool)
{
    if (!ad)
        return;
    const int64_t position = ad->position();
    // A negative position places no ad.
    if (position < 0)
        return;
    auto table = topicTableView();
    if (table->topicListArray.empty())
        return;
    auto first = table->topicListArray.front();
    if (first && !first->detailList.empty()) {
        Items rows = first->detailList;
        // An ad placed earlier (by an earlier reply) gives way to this one.
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            if (std::dynamic_pointer_cast<ADNormalInfo>(*it)) {
                rows.erase(it);
                break;
            }
        }
        // Position n goes before row n: rows [a, b, c] with position 2 give [a, ad, b, c].
        // Position 4 appends, position 5 is dropped, and position 0 only removes the old ad.
        if (position >= 1) {
            const auto index = static_cast<size_t>(position - 1);
            if (index <= rows.size())
                rows.insert(rows.begin() + static_cast<long>(index), ad);
        }
        first->detailList = std::move(rows);
    }
    // The list reloads even when the first section was empty. The mark is set again because the
    // rows may have shifted.
    table->reloadData();
    afterADRequestFocus();
}

// ---- the mark ---------------------------------------------------------------------------------

void OVTopicPlayerViewController::afterADRequestFocus()
{
    auto video = std::dynamic_pointer_cast<OVVideoInfo>(PlayItemInfo::shareObject()->playVideo);
    if (!video)
        return;
    auto table = topicTableView();
    // The mark moves only if the playing video is in the list.
    if (auto path = topicRowOf(table->topicListArray, video.get()))
        table->setFocusIndexPath(*path);
}

void OVTopicPlayerViewController::aotoFocusPlayTopicInfo()
{
    auto item = PlayItemInfo::shareObject()->playVideo;
    // Items that are not videos, or that are not in this topic's list, leave the mark where it is.
    if (!std::dynamic_pointer_cast<OVVideoInfo>(item))
        return;
    if (std::find(m_topicVideoArray->begin(), m_topicVideoArray->end(), item) == m_topicVideoArray->end())
        return;
    afterADRequestFocus();
}

void OVTopicPlayerViewController::topicTableView(OVTopicTableView& table, const ui::IndexPath& indexPath)
{
    auto item = table.objectAt(indexPath);
    if (!item)
        return;
    // Rows that are not videos, such as an ad, go to the shared action handling.
    if (!std::dynamic_pointer_cast<OVVideoInfo>(item)) {
        ViewControllerBase::parseAndResponseActionWith(*this, item);
        return;
    }
    // Tapping the row that is already marked does nothing.
    if (indexPath == table.focusIndexPath())
        return;
    table.setFocusIndexPath(indexPath);
    auto context = PlayItemInfo::shareObject();
    if (!context->isAudioMode && !OVAudioPlayerManager::shareObject()->isAudioPlaying() && context->playVideo)
        playerView()->setLogStatus(0);
    context->playVideo = item;
    PlayItemInfo::updatePlayIndex();
    // The chosen video plays from its start.
    context->start = 0;
    startPlayerVideo(false);
}

// ---- retries ------------------------------------------------------------------------------------

void OVTopicPlayerViewController::reTryRequestVideoInfo()
{
    // Only a page that has no videos yet asks for the details again.
    if (m_topicVideoArray->empty())
        reqeustCurrentTopicDetailInfo();
}

void OVTopicPlayerViewController::freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView&)
{
    // Without a network, only the message is shown and the failure view stays.
    if (DeviceInfo::isNetWorkAvaliable())
        reqeustCurrentTopicDetailInfo();
    else
        showNoNetworkMessage();
}

// ---- appearance ---------------------------------------------------------------------------------

void OVTopicPlayerViewController::viewWillAppear(bool animated)
{
    auto app = AppDelegate::shared();
    // The context is set to topic unless the page is reached from the audio entrance, or the audio
    // manager's player view is this page's own; the entrance flag is reset after the base class
    // runs.
    if (!app->isFromAudioEnter && !OVAudioPlayerManager::shareObject()->isSamePlayerView(m_playerView))
        PlayItemInfo::shareObject()->setModelType(PlayModelType::Topic);
    OVBasePlayerViewController::viewWillAppear(animated);
    app->isFromAudioEnter = false;
}

void OVTopicPlayerViewController::viewDidAppear(bool animated)
{
    OVBasePlayerViewController::viewDidAppear(animated);
    auto context = PlayItemInfo::shareObject();
    // Gives the shared context this topic's list and the index saved on hiding once more, so it
    // points back at this page.
    if (!m_topicVideoArray->empty()) {
        context->videoList.share(m_topicVideoArray);
        context->playIndex = savePlayIndex;
    }
    if (m_playerView)
        m_playerView->setIsViewShowing(true);
    OVLogsObject::beginShowPage("play_topic_v");
}

void OVTopicPlayerViewController::viewWillDisappear(bool animated)
{
    OVBasePlayerViewController::viewWillDisappear(animated);
    // On a back action the player is not marked hidden.
    if (!isBackAction && m_playerView)
        m_playerView->setIsViewShowing(false);
    // Saves the index that viewDidAppear restores, then clears the ad subject and the tag, and
    // sends the page log.
    savePlayIndex = PlayItemInfo::shareObject()->playIndex;
    OVADConfigVideo::shareInstance()->setSubject(std::string());
    IntelligentLogInfo::setPlayItemInfoIntelTag("", true);
    OVLogsObject::sendPageLogForVideoPlayerPage();
}

void OVTopicPlayerViewController::changeOrientation(bool isFullScreen)
{
    // Full screen hides the banner and both buttons, ends the current page log and begins the
    // horizontal or vertical one.
    topicHeadImgView()->setHidden(isFullScreen);
    backButton()->setHidden(isFullScreen);
    shareButton()->setHidden(isFullScreen);
    OVLogsObject::sendPageLogForVideoPlayerPage();
    OVLogsObject::beginShowPage(isFullScreen ? "play_topic_h" : "play_topic_v");
}

// ---- leaving ------------------------------------------------------------------------------------

void OVTopicPlayerViewController::cancelTopicRequests()
{
    // Marks the page gone and bumps both counters, so replies already under way are dropped by
    // their number checks. The tasks are moved out of their members before they are cancelled.
    m_gone = true;
    ++m_detailRequest;
    ++m_adRequest;
    if (auto task = std::move(m_detailTask))
        task->cancel();
    if (auto task = std::move(m_adTask))
        task->cancel();
}

void OVTopicPlayerViewController::playerBackAction()
{
    // Requests stop before the base class tears the page down.
    cancelTopicRequests();
    OVBasePlayerViewController::playerBackAction();
}

void OVTopicPlayerViewController::swipeBackAction(bool popped)
{
    // The same stop for the swipe back.
    cancelTopicRequests();
    OVBasePlayerViewController::swipeBackAction(popped);
}

// ---- sharing and the banner ---------------------------------------------------------------------

void OVTopicPlayerViewController::verticalPlayerShareAction()
{
    // Sharing needs the topic's details and a network.
    if (!topicDetailInfo)
        return;
    if (!DeviceInfo::isNetWorkAvaliable()) {
        showNoNetworkMessage();
        return;
    }
    // The test, the share record, the page record and the panel.
    showShareViewController();
}

void OVTopicPlayerViewController::headImgTapAction()
{
    if (!topicDetailInfo)
        return;
    // The banner opens a web page built from the topic's extendData.
    auto page = ui::ViewController::make<OVWebViewController>();
    page->setContentModel(topicDetailInfo->extendData);
    ViewControllerBase::pushViewController(*this, page, false);
}
