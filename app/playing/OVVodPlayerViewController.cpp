/*
 * Runs the on-demand video page. An opening call records the item's guid and name, then asks for
 * the video's record; afterRequestVideoInfo shows the record and asks for the related videos;
 * afterRequestRelativeVideoInfos fills playVideosArray and the table's list, hands the list to the
 * shared PlayItemInfo context, marks the playing row and then asks for the comments. Each request
 * runs one at a time through its task handle, and a reply is dropped when the page has moved to
 * another guid since it was sent. A tapped related row or the player's own "next" switches the
 * video, its comments and its tool bar state in place.
 */
#include "app/playing/OVVodPlayerViewController.h"

#include "app/foundation/DeviceInfo.h"
#include "app/foundation/OVWaitingView.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/ViewScreenSizes.h"
#include "app/model/ADNormalInfo.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVHomeWeMediaBodyInfo.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/OVSearchVideo.h"
#include "app/model/OVVideoInfo.h"
#include "app/model/TitleLineCount.h"
#include "app/player/OVAudioPlayerManager.h"
#include "app/player/OVPlayerView.h"
#include "app/player/PlayItemInfo.h"
#include "app/player/PlayerControlLayer.h"
#include "app/share/ShareViewController.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/stats/IntelligentLogInfo.h"
#include "app/stats/OVLogsObject.h"
#include "app/playing/OVVodRelationFailCell.h"
#include "app/playing/OVVodCommentFailCell.h"
#include "app/playing/OVVodTableHeadView.h"
#include "app/playing/OVVodBannerADView.h"
#include "app/playing/OVVodVideoToolView.h"
#include "app/playing/OVVodWeMediaView.h"
#include "app/api/CommonNetwork.h"
#include "app/controls/OVPlayerControlView.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Json.h"
#include "platform/base/Strings.h"
#include "platform/net/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/TopMessage.h"

namespace {

constexpr ActionLogEventType kVodActionBack = 175;
constexpr ActionLogEventType kActionCommentRetry = 132;
// Compared with the relation fail cell's state and the table's comment state to tell a failed
// load; a retry writes kVodStateWaiting back.
constexpr unsigned long kStateFailed = 2;
constexpr unsigned long kVodStateWaiting = 1;

double vodKey(const char* name)
{
    return OrvelLayoutSize::sizeForKey(name);
}

// Heights built from this come out the same in either orientation, e.g. a 375 by 812 screen gives
// 812 both ways.
double longSide()
{
    const base::DeviceProfile& p = base::DeviceProfile::current();
    return p.pointWidth > p.pointHeight ? p.pointWidth : p.pointHeight;
}

// Only the first entry of a "|||"-joined list is kept, e.g. "a.jpg|||b.jpg" gives "a.jpg"; no
// parts at all gives an empty string.
std::string firstImage(const std::string& imageList)
{
    auto parts = base::split(imageList, "|||");
    return parts.empty() ? std::string() : parts.front();
}

// A search result's id names its video with one leading "v_".
std::string searchGuid(const std::string& documentid)
{
    // rfind at position 0 is a prefix test: "v_abc" gives "abc", "v_v_x" gives "v_x", and "abc"
    // comes back unchanged.
    return documentid.rfind("v_", 0) == 0 ? documentid.substr(2) : documentid;
}

// Matches by pointer identity, not by guid, so an equal video held in another object is not found;
// -1 means absent.
long indexOf(const std::vector<std::shared_ptr<base::Object>>& list, const base::Object* item)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == item)
            return static_cast<long>(i);
    return -1;
}

} // namespace

OVVodPlayerViewController::OVVodPlayerViewController() = default;

// Keyboard observing stops and the table's delegate reference is dropped, so the table keeps no
// link back to this page.
OVVodPlayerViewController::~OVVodPlayerViewController()
{
    removeKeyboardObservers();
    if (m_vodTableView)
        m_vodTableView->vodDelegate.reset();
}

// Works only while the controller is owned by a shared_ptr, since shared_from_this needs one.
// Callbacks hold this weak pointer, so a pending reply never keeps a closed page alive.
std::weak_ptr<OVVodPlayerViewController> OVVodPlayerViewController::weakSelf()
{
    return std::static_pointer_cast<OVVodPlayerViewController>(shared_from_this());
}

// ---- views -------------------------------------------------------------------------------

std::shared_ptr<OVVodTableView> OVVodPlayerViewController::vodTableView()
{
    // Built on first use. The first call also makes this page the table's delegate and the share
    // delegate of the header's counts row, if that row exists. The starting height is the long
    // side less the player picture.
    if (m_vodTableView)
        return m_vodTableView;
    const double w = ViewScreenSizes::portraitWidth();
    auto table = OVVodTableView::initWithFrame(ui::Rect(0, 0, w, longSide() - vodKey("BigVideoPicCell_pic_height")),
                                               ui::TableViewStyle::Grouped);
    auto self = std::static_pointer_cast<OVVodPlayerViewController>(shared_from_this());
    table->vodDelegate = std::static_pointer_cast<OVVodTableViewDelegate>(self);
    auto head = table->vodHeadView();
    if (head->pczView)
        head->pczView->vodShareDelegate = std::static_pointer_cast<OVVodPczViewDelegate>(self);
    addFollowAndBannerTargets(*table);
    m_vodTableView = table;
    return table;
}

// Made on first use, and its button targets are added only then, so they are never added twice.
std::shared_ptr<OVVodVideoToolView> OVVodPlayerViewController::toolView()
{
    if (!m_toolView) {
        m_toolView = std::make_shared<OVVodVideoToolView>(ui::Rect());
        addToolBarTargets(*m_toolView);
    }
    return m_toolView;
}

// ---- loading and layout ---------------------------------------------------------------------

void OVVodPlayerViewController::viewDidLoad()
{
    // Ads held from an earlier opening are dropped before anything is shown. Constraints are made
    // only after the table and tool bar are in the root view, because they refer to the root and
    // to the player.
    videoADArray.clear();
    PlayItemInfo::shareObject()->setModelType(PlayModelType::Video);
    OVBasePlayerViewController::viewDidLoad();
    auto root = view();
    root->addSubview(vodTableView());
    vodTableView()->reloadData();
    root->addSubview(toolView());
    installCommentEntries();
    loadFailView()->loadFailDelegate = std::static_pointer_cast<OVLoadDataFailViewDelegate>(
        std::static_pointer_cast<OVBasePlayerViewController>(shared_from_this()));
    updateSubViewsViewConstraints();
    showVodPlayerBannerAd();
    showVideoPlayerInfoAd();
    showBackButtonBackGroungImag(false);
    auto weak = weakSelf();
    // Both blocks capture a weak pointer, so the player view never keeps the page alive.
    playerView()->changeOrientationBlock = [weak](bool isFullScreen) {
        if (auto self = weak.lock())
            self->changeOrientation(isFullScreen);
    };
    // When the player moves on by itself, the list focus follows it and any open comment sheet is
    // closed.
    playerView()->playNextBlock = [weak](const std::shared_ptr<base::Object>&) {
        if (auto self = weak.lock()) {
            self->autoFocusCuttentPlayingInfo();
            self->hideSendCommentView();
        }
    };
}

// The table sits under the player with a height of the long side less the picture and tool bar,
// e.g. 812 − 211 − 49 = 552. The tool bar sits under the table. The waiting and fail covers run
// from the player to the bottom (812 − 211 = 601), covering both the table and the tool bar.
void OVVodPlayerViewController::updateSubViewsViewConstraints()
{
    OVBasePlayerViewController::updateSubViewsViewConstraints();
    auto root = view();
    auto playerRoot = playerView()->view();
    const double pic = vodKey("BigVideoPicCell_pic_height");
    const double tool = vodKey("player_tool_hg");
    vodTableView()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(playerRoot->bottomAnchor());
        make.left.equalTo(*root);
        make.right.equalTo(*root);
        make.height.equalTo(longSide() - pic - tool);
    });
    toolView()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(vodTableView()->bottomAnchor());
        make.left.equalTo(*root);
        make.right.equalTo(*root);
        make.height.equalTo(tool);
    });
    for (const std::shared_ptr<ui::View>& cover :
         {std::static_pointer_cast<ui::View>(waitingView()), std::static_pointer_cast<ui::View>(loadFailView())}) {
        cover->remakeConstraints([&](ui::ConstraintMaker& make) {
            make.top.equalTo(playerRoot->bottomAnchor());
            make.left.equalTo(*root);
            make.right.equalTo(*root);
            make.height.equalTo(longSide() - pic);
        });
    }
}

// ---- opening ----------------------------------------------------------------------------------

std::string OVVodPlayerViewController::guidOfItem(const std::shared_ptr<base::Object>& item)
{
    // Kinds are tried in this order and the first match wins. A push payload that is not a JSON
    // object, or an item of any other kind, gives an empty guid.
    if (auto home = std::dynamic_pointer_cast<OVHomeInfo>(item))
        return home->meb_guid();
    if (auto video = std::dynamic_pointer_cast<OVVideoInfo>(item))
        return video->guid();
    if (auto weMedia = std::dynamic_pointer_cast<OVHomeWeMediaBodyInfo>(item))
        return weMedia->meb_guid();
    if (auto push = std::dynamic_pointer_cast<PlayPushPayload>(item))
        return push->payload.is_object() ? base::getString(push->payload, "videoId") : std::string();
    if (auto scc = std::dynamic_pointer_cast<OVSccVideoInfo>(item))
        return scc->guid();
    if (auto search = std::dynamic_pointer_cast<OVSearchVideo>(item))
        return searchGuid(search->documentid);
    return {};
}

// Only a home feed item keeps the home title and image in the context and takes its member type as
// the log tag. Every other kind clears both. A push payload sends no tag at all. A we-media item
// clears the log channel, and a search result marks the page as opened from search.
bool OVVodPlayerViewController::takeOpenedItem(const std::shared_ptr<base::Object>& item)
{
    auto context = PlayItemInfo::shareObject();
    auto app = AppDelegate::shared();
    std::string name;
    std::optional<std::string> tag = "video";
    bool clearHome = true;
    if (auto home = std::dynamic_pointer_cast<OVHomeInfo>(item)) {
        name = home->meb_name();
        context->logChannelId = app->echannelId;
        context->currentGuid = home->meb_guid();
        context->homeImageUrl = firstImage(home->imageList());
        context->homeTitle = home->title();
        tag = home->memberType();
        clearHome = false;
    } else if (auto video = std::dynamic_pointer_cast<OVVideoInfo>(item)) {
        name = video->name();
    } else if (auto weMedia = std::dynamic_pointer_cast<OVHomeWeMediaBodyInfo>(item)) {
        name = weMedia->meb_name();
        context->logChannelId.clear();
    } else if (std::dynamic_pointer_cast<PlayPushPayload>(item)) {
        tag.reset();
    } else if (auto scc = std::dynamic_pointer_cast<OVSccVideoInfo>(item)) {
        name = scc->name();
    } else if (auto search = std::dynamic_pointer_cast<OVSearchVideo>(item)) {
        name = search->title;
        isFromSearch = true;
    } else {
        return false;
    }
    if (clearHome) {
        context->homeTitle.clear();
        context->homeImageUrl.clear();
    }
    if (tag)
        IntelligentLogInfo::setPlayItemInfoIntelTag(*tag, false);
    // The guid comes from guidOfItem, so it follows the same order of kinds as above.
    guid = guidOfItem(item);
    videoName = name;
    return true;
}

void OVVodPlayerViewController::startOpening()
{
    // Comments begin again at page one, with the list emptied before the record is asked for.
    commentPage = 1;
    vodTableView()->commentArray()->clear();
    // The page's view is built here, before the push.
    view();
    requestCurrentPlayInfoVideoInfo();
}

// Both flags are cleared first, so nothing from an earlier opening is carried over. An item of an
// unknown kind leaves the guid empty, and the record request then shows the retry view at once.
void OVVodPlayerViewController::prepareVodPlayInfo(const std::shared_ptr<base::Object>& item)
{
    isNeedNoGapVideo = false;
    isFromSearch = false;
    if (!takeOpenedItem(item)) {
        guid.clear();
        videoName.clear();
    }
    startOpening();
}

void OVVodPlayerViewController::prepareVodPlayInfo(const base::Value& openItem)
{
    // A link or push message is wrapped so it follows the same path as a list item; its guid is
    // read from "videoId".
    prepareVodPlayInfo(std::make_shared<PlayPushPayload>(openItem));
}

void OVVodPlayerViewController::prepareVodPlayWithPlayerView(const std::shared_ptr<ui::View>&)
{
    // The shell hands over a view only; the feed's own route hands over the player itself.
    prepareVodPlayInfo(PlayItemInfo::shareObject()->playVideo);
}

// Without a player this falls back to the ordinary opening. With one, isNeedNoGapVideo stops
// afterRequestVideoInfo from starting playback again, so the running video goes on without a gap.
// Only a home feed item yields a guid here; any other kind clears it, and the record request shows
// the fail view.
void OVVodPlayerViewController::prepareVodPlayWithPlayerView(const std::shared_ptr<OVPlayerView>& player)
{
    if (!player) {
        prepareVodPlayInfo(PlayItemInfo::shareObject()->playVideo);
        return;
    }
    isNeedNoGapVideo = true;
    // A different player view left over in the page is taken out, so two players never share the
    // root.
    if (m_playerView && m_playerView != player)
        m_playerView->view()->removeFromSuperview();
    setPlayerView(player);
    if (auto control = std::dynamic_pointer_cast<OVPlayerControlView>(player->controlView())) {
        control->updateListPlayerTitleHidden(true);
        control->updateChanegeButtonIsHidden(false);
    }
    auto context = PlayItemInfo::shareObject();
    context->isAudioMode = false;
    auto root = view();
    auto playerRoot = player->view();
    if (playerRoot->superview() != root) {
        playerRoot->removeFromSuperview();
        root->addSubview(playerRoot);
        // The moved player view is added last, so the back button is brought back above it.
        root->bringSubviewToFront(backButton());
    }
    playerRoot->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(*root);
        make.left.equalTo(*root);
        make.right.equalTo(*root);
        make.height.equalTo(vodKey("BigVideoPicCell_pic_height"));
    });
    updateSubViewsViewConstraints();
    if (auto home = std::dynamic_pointer_cast<OVHomeInfo>(context->playVideo)) {
        context->currentGuid = home->meb_guid();
        context->homeImageUrl = firstImage(home->imageList());
        context->homeTitle = home->title();
        guid = home->meb_guid();
        videoName = home->meb_name();
    } else {
        guid.clear();
        videoName.clear();
    }
    commentPage = 1;
    requestCurrentPlayInfoVideoInfo();
}

// The audio entry already has the list and the video, so no record or related request is made. The
// context's tableInfos become the list, and only the comments are asked for. A playVideo that is
// not an OVVideoInfo stops everything after the audio resumes.
void OVVodPlayerViewController::goOnPlayAudioFromAudioEnterInVodPlayer()
{
    auto context = PlayItemInfo::shareObject();
    context->isAudioMode = true;
    auto item = context->playVideo;
    playerView()->playAudioFromAudioEnter();
    auto video = std::dynamic_pointer_cast<OVVideoInfo>(item);
    if (!video)
        return;
    playInfo = video;
    guid = video->guid();
    playVideosArray = context->tableInfos;
    auto table = vodTableView();
    insertVideoADInfo();
    if (!table->relateVideoArray()->empty())
        focusPlayingRow(true);
    table->setVideoInfo(playInfo);
    table->reloadData();
    commentPage = 1;
    requestVodCommentInfos(guid);
}

// ---- video information ------------------------------------------------------------------------

int OVVodPlayerViewController::titleLines(const std::string& title)
{
    // Line count for a title laid out beside a picture, used for the related rows.
    return TitleLineCount::count(title, TitleLineCount::Layout::PictureBeside);
}

// Only the video the home feed opened, found by currentGuid, takes the feed's title. Its line
// count is recomputed even when no home title is set.
void OVVodPlayerViewController::applyOpenedVideoTitle(OVVideoInfo& video)
{
    auto context = PlayItemInfo::shareObject();
    if (video.guid() != context->currentGuid)
        return;
    if (!context->homeTitle.empty())
        video.setTitle(context->homeTitle);
    video.setLines(titleLines(video.title()));
}

// True only on the first tab and not from search; false when there is no tab controller.
bool OVVodPlayerViewController::isChannelVideo() const
{
    auto app = AppDelegate::shared();
    const bool home = app->tabViewController && app->tabViewController->curentTabbarIndex == 0;
    return home && !isFromSearch;
}

// Shared by the record and related requests when the device is offline: a top message, the default
// fail view and play state 0.
void OVVodPlayerViewController::showNoNetwork()
{
    ui::TopMessage::show(kNoNetworkMessage, ui::TopMessageType::Message);
    showLoadFailViewForDefault();
    playerView()->setPlayState(0);
}

// The checks run in order: an empty guid, then no network, then a request already running. A
// waiting view is shown only while no record is held, so a refresh keeps the current page visible.
// m_recordGuid notes which guid this reply belongs to.
void OVVodPlayerViewController::requestCurrentPlayInfoVideoInfo()
{
    // An item without an id cannot be asked for: say so at once rather than wait for ever.
    if (guid.empty()) {
        playerView()->setPlayState(0);
        hiddenWaitingView();
        showLoadFailViewForRetry();
        return;
    }
    if (!DeviceInfo::isNetWorkAvaliable()) {
        showNoNetwork();
        return;
    }
    // One record request at a time.
    if (singleVideoInfoTask)
        return;
    hiddenLoadFailView();
    if (!playInfo)
        showWaitingView();
    auto weak = weakSelf();
    m_recordGuid = guid;
    singleVideoInfoTask =
        CommonNetwork::requestVideoInfoWithGUID(guid, "", false, [weak](std::shared_ptr<OVVideoInfo> record) {
            if (auto self = weak.lock())
                self->afterRequestVideoInfo(record);
        });
}

// The task handle is cleared first, so a later request can be sent even when this reply is dropped
// as stale. A missing record stops playback and offers a retry.
void OVVodPlayerViewController::afterRequestVideoInfo(const std::shared_ptr<base::Object>& answer)
{
    singleVideoInfoTask.reset();
    // The page moved on to another video while the record was on its way.
    if (m_recordGuid != guid)
        return;
    auto record = std::dynamic_pointer_cast<OVVideoInfo>(answer);
    if (!record) {
        playerView()->setPlayState(0);
        hiddenWaitingView();
        showLoadFailViewForRetry();
        return;
    }
    applyOpenedVideoTitle(*record);
    record->setIsChannelVideo(isChannelVideo());
    auto table = vodTableView();
    table->setVideoInfo(record);
    playInfo = record;
    // From here the record's own guid is the page's guid, and the related reply is checked against
    // playInfo's guid.
    guid = record->guid();
    videoName = record->name();
    requestVodRelationPlayVideoInfosWithGuid(guid);
    PlayItemInfo::shareObject()->playVideo = record;
    // On a repeat record for a list already held, the focus moves to the last row whose guid
    // matches; with no match the old focus stays.
    if (!playVideosArray.empty()) {
        auto playing = traversalVideoList();
        if (!playing.empty()) {
            if (auto row = std::dynamic_pointer_cast<OVVideoInfo>(playing.back()))
                row->setIsChannelVideo(isChannelVideo());
            table->focusIndex = indexOf(playVideosArray, playing.back().get());
            table->reloadData();
        }
    }
    showPlayingVideoStateForToolView();
    checkWeMediaSubscribeRelation();
    // When a feed's player was taken over, it is already playing, so it is not started again.
    if (!isNeedNoGapVideo)
        startPlayerVideo(false);
}

// ---- related videos ----------------------------------------------------------------------------

void OVVodPlayerViewController::requestVodRelationPlayVideoInfosWithGuid(const std::string& relatedGuid)
{
    // An empty guid is ignored silently, unlike the record request, which shows the fail view. The
    // waiting view appears only while the list is still empty.
    if (relatedGuid.empty())
        return;
    if (!DeviceInfo::isNetWorkAvaliable()) {
        showNoNetwork();
        return;
    }
    if (relationVideoInfoTask)
        return;
    hiddenLoadFailView();
    if (vodTableView()->relateVideoArray()->empty())
        showWaitingView();
    auto weak = weakSelf();
    m_relatedGuid = relatedGuid;
    relationVideoInfoTask = CommonNetwork::requestRelativeVideoWithGUID(
        relatedGuid, "", std::to_string(kRelatedPageSize),
        [weak](std::vector<std::shared_ptr<OVVideoInfo>> videos, bool success) {
            if (auto self = weak.lock())
                self->afterRequestRelativeVideoInfos(videos, success);
        });
}

// A reply is kept only while playInfo still carries the guid it was asked for.
void OVVodPlayerViewController::afterRequestRelativeVideoInfos(const std::vector<std::shared_ptr<OVVideoInfo>>& videos,
                                                               bool success)
{
    relationVideoInfoTask.reset();
    // Asked for a video the page has since left (its record failed or another was opened).
    if (!playInfo || m_relatedGuid != playInfo->guid())
        return;
    hiddenWaitingView();
    auto table = vodTableView();
    // An empty success counts as a failure, and the fail cell is set to the failed state so a tap
    // on it retries.
    if (!success || videos.empty()) {
        // The list shown, and the one the player walks, stay as they were.
        showLoadFailViewForRetry();
        if (table->videoFailCell)
            table->videoFailCell->setVideoFailState(kStateFailed);
        return;
    }
    // At most kRelatedPageSize videos are kept: 25 received keep the first 20, while 7 keep all 7.
    playVideosArray.assign(videos.begin(),
                           videos.begin() + static_cast<long>(std::min(videos.size(), kRelatedPageSize)));
    // With ads waiting, insertVideoADInfo places them and hands the list on. Without ads, the
    // table gets a copy of the list, which is then shared into the context.
    if (!videoADArray.empty()) {
        insertVideoADInfo();
    } else {
        *table->relateVideoArray() = playVideosArray;
        handListToPlayContext();
        PlayItemInfo::shareObject()->tableInfos = playVideosArray;
    }
    for (const auto& entry : *table->relateVideoArray())
        if (auto video = std::dynamic_pointer_cast<OVVideoInfo>(entry))
            applyOpenedVideoTitle(*video);
    if (!table->relateVideoArray()->empty() && playInfo)
        focusPlayingRow(false);
    table->reloadData();
    // Comments are asked for only after the related list is in, from page one.
    commentPage = 1;
    requestVodCommentInfos(guid);
}

void OVVodPlayerViewController::handListToPlayContext()
{
    PlayItemInfo::shareObject()->videoList.share(vodTableView()->relateVideoArray());
}

// Uses the last row whose guid matches the playing video, e.g. a match at position 3 sets the
// focus, the play index and the saved index all to 3. updateContext also tells the shared context
// the new index.
void OVVodPlayerViewController::focusPlayingRow(bool updateContext)
{
    auto table = vodTableView();
    auto playing = traversalVideoList();
    auto context = PlayItemInfo::shareObject();
    if (playing.empty()) {
        table->focusIndex = -1;
        // The playing video is not among the related ones (the server leaves it out): play
        // goes on with the first of them, not the second.
        context->playIndex = -1;
        savePlayIndex = -1;
        return;
    }
    if (auto row = std::dynamic_pointer_cast<OVVideoInfo>(playing.back()))
        row->setIsChannelVideo(isChannelVideo());
    const long index = indexOf(playVideosArray, playing.back().get());
    table->focusIndex = index;
    context->playIndex = index;
    savePlayIndex = index;
    if (updateContext)
        PlayItemInfo::updatePlayIndex();
}

// Every entry carrying playInfo's guid, in list order; callers take back(). The result is empty
// when there is no record.
OVVodPlayerViewController::Items OVVodPlayerViewController::traversalVideoList() const
{
    Items playing;
    if (!playInfo)
        return playing;
    for (const auto& entry : playVideosArray)
        if (auto video = std::dynamic_pointer_cast<OVVideoInfo>(entry); video && video->guid() == playInfo->guid())
            playing.push_back(entry);
    return playing;
}

// ---- retries ------------------------------------------------------------------------------------

void OVVodPlayerViewController::reTryRequestVideoInfo()
{
    if (!playVideosArray.empty())
        return;
    if (!playInfo)
        requestCurrentPlayInfoVideoInfo();
    else
        requestVodRelationPlayVideoInfosWithGuid(guid);
}

// Online, this asks again for the same step as reTryRequestVideoInfo, even with a list held, and
// asks for both ads again. Offline, the waiting view flashes for kWaitingFlashSeconds, so the tap
// gets a visible answer.
void OVVodPlayerViewController::freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView&)
{
    if (DeviceInfo::isNetWorkAvaliable()) {
        if (playInfo)
            requestVodRelationPlayVideoInfosWithGuid(guid);
        else
            requestCurrentPlayInfoVideoInfo();
        showVodPlayerBannerAd();
        showVideoPlayerInfoAd();
        return;
    }
    ui::TopMessage::show(kNoNetworkMessage, ui::TopMessageType::Message);
    showWaitingView();
    auto weak = weakSelf();
    base::dispatch::after(kWaitingFlashSeconds, [weak] {
        if (auto self = weak.lock())
            self->hiddenWaitingView();
    });
}

// ---- comments (the list and the sheet have files of their own) -----------------------------------

void OVVodPlayerViewController::resetComments(bool cancelRequest)
{
    auto table = vodTableView();
    table->commentArray()->clear();
    if (cancelRequest && commentTask) {
        commentTask->cancel();
        commentTask.reset();
    }
    table->reRequestCommentInfos();
}

// ---- appearance ---------------------------------------------------------------------------------

void OVVodPlayerViewController::viewWillAppear(bool animated)
{
    auto app = AppDelegate::shared();
    auto context = PlayItemInfo::shareObject();
    if (!app->isFromAudioEnter && !OVAudioPlayerManager::shareObject()->isSamePlayerView(m_playerView))
        context->setModelType(PlayModelType::Video);
    isSubscribeReq = false;
    OVBasePlayerViewController::viewWillAppear(animated);
    app->isFromAudioEnter = false;
    addKeyboardObservers();
}

void OVVodPlayerViewController::viewDidAppear(bool animated)
{
    OVBasePlayerViewController::viewDidAppear(animated);
    auto table = vodTableView();
    // Scrolls to the first comment, in section 1, only when asked and when comments are loaded.
    if (!table->commentArray()->empty() && isScrollComment)
        table->scrollToRowAtIndexPath(ui::IndexPath(1, 0), ui::TableViewScrollPosition::Top, true);
    auto context = PlayItemInfo::shareObject();
    // Another page may have changed the shared context, so the list, the index saved on leaving
    // and the current video are handed back.
    if (!table->relateVideoArray()->empty()) {
        handListToPlayContext();
        context->playIndex = savePlayIndex;
    }
    if (playInfo)
        context->playVideo = playInfo;
    if (m_playerView)
        m_playerView->setIsViewShowing(true);
    OVLogsObject::beginShowPage("play_video_v");
}

void OVVodPlayerViewController::viewWillDisappear(bool animated)
{
    OVBasePlayerViewController::viewWillDisappear(animated);
    removeKeyboardObservers();
    // When leaving through back, the player keeps its showing flag, so playerStopWhenDisappear
    // handles it instead.
    if (!isBackAction && m_playerView)
        m_playerView->setIsViewShowing(false);
    // The context's index is saved here, so viewDidAppear can restore it on return.
    savePlayIndex = PlayItemInfo::shareObject()->playIndex;
    IntelligentLogInfo::setPlayItemInfoIntelTag("", true);
    OVLogsObject::sendPageLogForVideoPlayerPage();
}

void OVVodPlayerViewController::playerBackAction()
{
    // The flag is set before the stop and the pop, so viewWillDisappear sees it.
    isBackAction = true;
    playerStopWhenDisappear();
    OVLogsObject::sendActionLogEventType(kVodActionBack);
    ViewControllerBase::popToRootViewController(*this, false, false);
}

void OVVodPlayerViewController::showOrHiddenOtherViews(bool hidden)
{
    vodTableView()->setHidden(hidden);
    toolView()->setHidden(hidden);
}

// Full screen hides the list, the tool bar and the back button, and stops keyboard observing. The
// page log closes the current page and opens its horizontal or vertical counterpart.
void OVVodPlayerViewController::changeOrientation(bool isFullScreen)
{
    showOrHiddenOtherViews(isFullScreen);
    closeSendView();
    if (isFullScreen)
        removeKeyboardObservers();
    else
        addKeyboardObservers();
    backButton()->setHidden(isFullScreen);
    OVLogsObject::sendPageLogForVideoPlayerPage();
    OVLogsObject::beginShowPage(isFullScreen ? "play_video_h" : "play_video_v");
    hiddenFloatMenu();
}

void OVVodPlayerViewController::showPlayingVideoStateForToolView()
{
    auto tool = toolView();
    // Either button may be absent; each shows whether the current record is collected or
    // downloaded.
    if (tool->collectButton)
        tool->collectButton->setSelected(OVSccVideoInfo::isCollectVideo(playInfo));
    if (tool->downLoadButton)
        tool->downLoadButton->setSelected(OVSccVideoInfo::isDownLoadVideoInfo(playInfo));
}

// ---- moving on ----------------------------------------------------------------------------------

void OVVodPlayerViewController::autoFocusCuttentPlayingInfo()
{
    // Acts only when the player's new item is an OVVideoInfo held in playVideosArray, found by
    // identity, and differs from playInfo. The log channel is kept only for the video the home
    // feed opened.
    auto context = PlayItemInfo::shareObject();
    auto item = context->playVideo;
    auto video = std::dynamic_pointer_cast<OVVideoInfo>(item);
    const long index = indexOf(playVideosArray, item.get());
    if (!video || index < 0 || video == playInfo)
        return;
    playInfo = video;
    guid = video->guid();
    context->logChannelId = context->currentGuid == video->guid() ? AppDelegate::shared()->echannelId : "";
    showPlayingVideoStateForToolView();
    checkWeMediaSubscribeRelation();
    auto table = vodTableView();
    table->reRequestCommentInfos();
    commentPage = 1;
    resetComments(true);
    videoName = video->name();
    table->setFooterViewIsHidden(true);
    table->commentFailState = kVodStateWaiting;
    // The header and focus are updated before the comments are asked for, so the reply fills the
    // list of the video now shown.
    showSwitchedVideo(index, video);
    requestVodCommentInfos(guid);
}

void OVVodPlayerViewController::showSwitchedVideo(long row, const std::shared_ptr<OVVideoInfo>& video)
{
    // A reload of the page's own: the ads it shows again are not counted again.
    auto table = vodTableView();
    // layoutIfNeeded lays the cells out while isClickReload is still raised, so the cells built in
    // this reload see it.
    table->focusIndex = row;
    table->setVideoInfo(video);
    table->isClickReload = true;
    table->reloadData();
    table->layoutIfNeeded();
    table->isClickReload = false;
}

void OVVodPlayerViewController::vodTableViewDidSelectdRowAtIndexPath(OVVodTableView& table,
                                                                     const ui::IndexPath& indexPath)
{
    // In section 0, a showing fail row retries only in the failed state: the related list if a
    // record is held, otherwise the record.
    if (indexPath.section == 0 && table.showRelationFail) {
        if (table.videoFailCell && table.videoFailCell->videoFailState() == kStateFailed) {
            table.reRequestRelationVideos();
            if (playInfo)
                requestVodRelationPlayVideoInfosWithGuid(guid);
            else
                requestCurrentPlayInfoVideoInfo();
        }
        return;
    }
    // In section 1, a tap retries the comments only when the fail row shows a failure; other
    // comment taps do nothing here.
    if (indexPath.section == 1) {
        if (table.showCommentFail && table.commentFailState == kStateFailed) {
            commentPage = 1;
            resetComments(true);
            table.commentFailState = kVodStateWaiting;
            requestVodCommentInfos(guid);
            OVLogsObject::sendActionLogEventType(kActionCommentRetry);
        }
        return;
    }
    // Rows of any other section index the related list. Out-of-range rows and the focused row are
    // ignored, an ad row runs its action, and the entry already playing is ignored.
    const long row = indexPath.row;
    auto list = table.relateVideoArray();
    if (row < 0 || static_cast<size_t>(row) >= list->size() || row == table.focusIndex)
        return;
    auto entry = (*list)[static_cast<size_t>(row)];
    if (std::dynamic_pointer_cast<ADNormalInfo>(entry)) {
        ViewControllerBase::parseAndResponseActionWith(*this, entry);
        return;
    }
    if (entry == PlayItemInfo::shareObject()->playVideo)
        return;
    switchToRelatedEntry(row, entry);
}

// The comments are reset and the row shown before playback changes. A video playing in video mode
// gets its log status set first; audio mode stops the audio. The context's playVideo is set before
// updatePlayIndex and startPlayerVideo, so the player starts the chosen entry from the beginning.
// An entry that is not a video leaves playInfo empty and the guid empty.
void OVVodPlayerViewController::switchToRelatedEntry(long row, const std::shared_ptr<base::Object>& entry)
{
    auto table = vodTableView();
    auto context = PlayItemInfo::shareObject();
    auto audio = OVAudioPlayerManager::shareObject();
    resetComments(true);
    showSwitchedVideo(row, std::dynamic_pointer_cast<OVVideoInfo>(entry));
    if (!context->isAudioMode && !audio->isAudioPlaying() && context->playVideo && m_playerView)
        m_playerView->setLogStatus(0);
    if (context->isAudioMode)
        audio->stop();
    context->playVideo = entry;
    auto video = std::dynamic_pointer_cast<OVVideoInfo>(entry);
    const std::string entryGuid = video ? video->guid() : std::string();
    context->logChannelId = context->currentGuid == entryGuid ? AppDelegate::shared()->echannelId : "";
    PlayItemInfo::updatePlayIndex();
    context->start = 0;
    startPlayerVideo(false);
    playInfo = video;
    guid = entryGuid;
    checkWeMediaSubscribeRelation();
    showPlayingVideoStateForToolView();
    commentPage = 1;
    commentTask.reset();
    videoName = video ? video->name() : std::string();
    table->commentFailState = kVodStateWaiting;
    table->setFooterViewIsHidden(true);
    requestVodCommentInfos(guid);
}

void OVVodPlayerViewController::vodTableViewDidScroll(OVVodTableView&)
{
    // Any scroll closes the comment pop-up menu.
    hiddenFloatMenu();
}

void OVVodPlayerViewController::vodPczView(OVVodPczView&, unsigned long platForm)
{
    // Ignored offline or before a record exists. Platforms 0 to 3 send their own log event; any
    // other value shares without one.
    if (!DeviceInfo::isNetWorkAvaliable() || !playInfo)
        return;
    static constexpr ActionLogEventType kQuickShareEvents[] = {125, 123, 124, 126};
    if (platForm < 4)
        OVLogsObject::sendActionLogEventType(kQuickShareEvents[platForm]);
    shareVC()->quickShareVideoInfoPlatForm(static_cast<unsigned>(platForm));
}
