#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/NotificationCenter.h"

#include "app/foundation/OVTableView.h"
#include "app/playing/OVBasePlayerViewController.h"
#include "app/playing/OVSendCommentView.h"
#include "app/playing/OVVodPczView.h"
#include "app/playing/OVVodTableView.h"
#include "app/shell/RouterScreens.h"

namespace net {
class Task;
}

namespace ui {
class Button;
}

class ADNormalInfo;
class OVCommentFloatView;
class OVCommentInfo;
class OVSendCommentView;
class OVVideoInfo;
class OVVodVideoToolView;

// The on-demand video page: the player on top, the detail list (related videos, comments)
// under it and the tool bar at the bottom. Opened from an item, from a feed's running
// player without a gap, or from the floating audio entry; it asks for the video's record
// and then its related videos, whose list becomes the one the player's "next" walks.
class OVVodPlayerViewController : public OVBasePlayerViewController,
                                  public VodPlayerScreen,
                                  public OVVodTableViewDelegate,
                                  public OVVodPczViewDelegate,
                                  public OVSendCommentViewDelegate {
public:
    using Items = std::vector<std::shared_ptr<base::Object>>;
    static constexpr const char* kNoNetworkMessage = "网络未连接，请检查网络设置";
    // The related list keeps this many videos of a reply.
    static constexpr size_t kRelatedPageSize = 20;
    static constexpr double kWaitingFlashSeconds = 0.3;

    OVVodPlayerViewController();
    ~OVVodPlayerViewController() override;

    std::shared_ptr<OVVodTableView> vodTableView();
    std::shared_ptr<OVVodVideoToolView> toolView();

    std::string guid;
    std::string videoName;
    std::shared_ptr<OVVideoInfo> playInfo;
    // The related list the page plays through, ads included once placed.
    Items playVideosArray;
    Items videoADArray;
    std::shared_ptr<net::Task> singleVideoInfoTask;
    std::shared_ptr<net::Task> relationVideoInfoTask;
    std::shared_ptr<net::Task> commentTask;
    long commentPage = 1;
    bool isScrollComment = false;
    bool isFromSearch = false;

    // ---- opening ----
    void prepareVodPlayInfo(const std::shared_ptr<base::Object>& item) override;
    // A link or push message: {"type": "video", "videoId": …, "from": …}.
    void prepareVodPlayInfo(const base::Value& openItem) override;
    // Takes over the list player whose view is given (see the OVPlayerView overload).
    void prepareVodPlayWithPlayerView(const std::shared_ptr<ui::View>& playerView) override;
    void prepareVodPlayWithPlayerView(const std::shared_ptr<OVPlayerView>& player);
    void setIsScrollComment(bool scroll) override { isScrollComment = scroll; }
    void goOnPlayAudioFromAudioEnterInVodPlayer() override;
    // The guid an item opens, without touching the page or the play context.
    static std::string guidOfItem(const std::shared_ptr<base::Object>& item);

    // ---- video information and related videos ----
    void requestCurrentPlayInfoVideoInfo();
    void afterRequestVideoInfo(const std::shared_ptr<base::Object>& record);
    void requestVodRelationPlayVideoInfosWithGuid(const std::string& relatedGuid);
    void afterRequestRelativeVideoInfos(const std::vector<std::shared_ptr<OVVideoInfo>>& videos, bool success);
    void reTryRequestVideoInfo() override;
    void freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView& view) override;
    // The opened video's row shows the feed's title, with its line count for that title.
    static void applyOpenedVideoTitle(OVVideoInfo& video);
    // Lines of a related row's title in the list font and width.
    static int titleLines(const std::string& title);
    bool isChannelVideo() const;

    // ---- the page ----
    void viewDidLoad() override;
    void updateSubViewsViewConstraints() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void playerBackAction() override;
    void showPlayingVideoStateForToolView();
    void autoFocusCuttentPlayingInfo();
    Items traversalVideoList() const;
    void showOrHiddenOtherViews(bool hidden);
    void changeOrientation(bool isFullScreen);

    // ---- the list and the counts row ----
    bool answersVodTable() const override { return true; }
    void vodTableViewDidSelectdRowAtIndexPath(OVVodTableView& table, const ui::IndexPath& indexPath) override;
    void vodTableViewDidScroll(OVVodTableView& table) override;
    void vodPczView(OVVodPczView& view, unsigned long platForm) override;

    // ---- what the comment list hooks into ----
    virtual void requestVodCommentInfos(const std::string& commentGuid);
    void closeSendView();
    void hideSendCommentView();
    void hiddenFloatMenu();

    // ---- comments: the list, likes, the pop-up menu and replies ----
    static constexpr const char* kPraisedMessage = "亲,您已经赞过了";
    bool isPraiseing = false;
    std::shared_ptr<OVCommentInfo> praisingComment;
    void afterCommentInfoReqeust(const std::optional<std::vector<std::shared_ptr<OVCommentInfo>>>& comments,
                                 bool success);
    void requestMoreCommentsForVodTableView(OVVodTableView& table) override;
    void requestCommnetAddress(const std::string& addressGuid);
    void vodTableViewCommentCellAtIndexPath(OVVodTableView& table, const ui::IndexPath& indexPath,
                                            long eventTag) override;
    void commentPraiseVcWithIndex(const ui::IndexPath& indexPath);
    void afterPariseRequest(bool success);
    void commentReplyVcWithIndex(const ui::IndexPath& indexPath);
    void showInputView(const std::shared_ptr<OVCommentInfo>& comment);
    void showMenu(const ui::IndexPath& indexPath, ui::Point point);
    std::shared_ptr<OVCommentFloatView> floatView();
    void showFloatMenu();
    void floatPraiseAction();
    void floatCopyAction();
    void floatCommentAction();
    // The comment list changed as a whole: reloaded with the table's comment flag up.
    void reloadCommentsFlagged();

    // ---- comments: the input sheet, the keyboard and sending ----
    static constexpr const char* kEmptyCommentMessage = "亲,评论内容不能为空！";
    static constexpr const char* kSendFailMessage = "评论发表失败，请重新发送";
    static constexpr const char* kSendSuccessMessage = "亲,评论发送成功！";
    static constexpr const char* kCultureTitle = "文明守则";
    // The setting that holds the address of the rules page.
    static constexpr const char* kCultureUrlSetting = "commentRulesUrl";
    std::string commentString;
    std::shared_ptr<OVCommentInfo> saveComment;
    double keyBoardHeight = 0;
    double keyBoardDuration = 0;
    double keyBoardCurveKey = 0;
    bool isKeyBoardShow = false;
    // The tool bar's comment entry and the counts row's comment button reach the two below.
    void installCommentEntries();
    void vodCommentAction();
    void commentVideoAction();
    void sendCommentAction();
    std::shared_ptr<OVSendCommentView> sendCommentView();
    std::shared_ptr<ui::View> shadeView();
    void showSendCommentView();
    void showCultureVC();
    void KeyboardWillShowNotification(const base::Notification& notification);
    void KeyboardWillHideNotification(const base::Notification& notification);
    void KeyboardChange(const base::Notification& notification);
    // Observes the keyboard's notices (on appearing and in portrait) or stops.
    void addKeyboardObservers();
    void removeKeyboardObservers();
    void sendCommentView(OVSendCommentView& view, const std::string& content) override;
    void afteCheckLoginUserSendCommentOrNot(bool allowed);
    void requestSendCommentWithObjectWith(const std::string& text,
                                          std::function<void(bool, std::optional<std::string>)> completion);
    void addSendSuccessCommentInCommentArray();
    void showSendFail();

    // ---- follow, download, favourite and share ----
    static constexpr const char* kDownloadWarning = "正在使用运营商网络缓存，可能产生超额流量费";
    static constexpr const char* kDownloadQueued = "已添加至缓存列表,请到[我的]缓存中查看";
    static constexpr const char* kDownloadWaitsForWiFi = "已添加到缓存列表，将在WiFi下缓存";
    static constexpr const char* kDownloadRefused = "亲,该视频资源错误,建议缓存其它视频";
    // A follow or unfollow request is under way; taps wait for its answer.
    bool isSubscribeReq = false;
    void showCurrentWemediaInfo();
    void followWeMediaAction(ui::Button& button);
    void afterWeMediaFollowedRequest(bool success);
    // The follow button from the server, for the signed-in user.
    void checkWeMediaSubscribeRelation();
    // The reply of a check for another author than the page's now is dropped.
    void afterFromNetCheck(const std::optional<base::Value>& reply);
    void vodDownLoadAction(ui::Button& button);
    void underWWLANSwitchOnDownLoad();
    void underWWLANSwitchOffDownLoad();
    void underWiftDownLoad();
    void vodCollectAction(ui::Button& button);
    void vodShareAction(ui::Button& button);

    // ---- ads ----
    void showVodPlayerBannerAd();
    void afterGetWillShowBannAdInfo(const std::shared_ptr<ADNormalInfo>& ad);
    void showVideoPlayerInfoAd();
    void afterGetWillShowVideoAdInfo(const std::vector<std::shared_ptr<ADNormalInfo>>& ads);
    // Keeps the ads to place; nothing leaves the ones held.
    void insertADWithADArray(const std::optional<std::vector<std::shared_ptr<ADNormalInfo>>>& ads);
    // Places the waiting video ads into the related list and hands it on.
    void insertVideoADInfo();
    void showAdWebViewAction(ui::Button& button);

private:
    // The actions of the author row, the tool bar and the banner.
    void addFollowAndBannerTargets(OVVodTableView& table);
    void addToolBarTargets(OVVodVideoToolView& tool);
    // Queues the video alone; the notice and the download record follow the engine's answer.
    void queueDownload(const char* queuedNotice, bool sendsRecord);

    std::weak_ptr<OVVodPlayerViewController> weakSelf();
    // Play context, guid and name from an opened item; false for a kind that opens nothing.
    bool takeOpenedItem(const std::shared_ptr<base::Object>& item);
    void startOpening();
    // The table's list becomes the play context's list, by reference.
    void handListToPlayContext();
    // The focus, play index and saved index follow the row now playing.
    void focusPlayingRow(bool updateContext);
    void resetComments(bool cancelRequest);
    void showNoNetwork();
    void switchToRelatedEntry(long row, const std::shared_ptr<base::Object>& entry);
    // The row now playing marked and its video in the header.
    void showSwitchedVideo(long row, const std::shared_ptr<OVVideoInfo>& video);

    std::shared_ptr<OVVodTableView> m_vodTableView;
    std::shared_ptr<OVVodVideoToolView> m_toolView;
    // The guids the running requests were sent for: a reply for a guid the page has left is dropped.
    std::string m_recordGuid;
    std::string m_relatedGuid;
    // The comment pop-up menu, the input sheet and its shade, made on first use.
    std::shared_ptr<OVCommentFloatView> m_floatView;
    std::shared_ptr<OVSendCommentView> m_sendCommentView;
    std::shared_ptr<ui::View> m_shadeView;
    std::vector<uint64_t> m_keyboardObservers;
};
