#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/foundation/OVTableView.h"
#include "app/playing/OVBasePlayerViewController.h"
#include "app/playing/OVVodPczView.h"
#include "app/playing/OVVodTableView.h"
#include "app/shell/RouterScreens.h"

namespace net {
class Task;
}

class OVVideoInfo;
class OVVodVideoToolView;

// The on-demand video page: the player on top, the detail list (related videos, comments)
// under it and the tool bar at the bottom. Opened from an item, from a feed's running
// player without a gap, or from the floating audio entry; it asks for the video's record
// and then its related videos, whose list becomes the one the player's "next" walks.
class OVVodPlayerViewController : public OVBasePlayerViewController,
                                  public VodPlayerScreen,
                                  public OVVodTableViewDelegate,
                                  public OVVodPczViewDelegate {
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

    // ---- what the comment list, the follow button and the ads hook into ----
    virtual void requestVodCommentInfos(const std::string& commentGuid);
    virtual void checkWeMediaSubscribeRelation() { }
    virtual void showVodPlayerBannerAd() { }
    virtual void showVideoPlayerInfoAd() { }
    // Places the waiting video ads into the related list and hands it on.
    virtual void insertVideoADInfo();
    virtual void closeSendView() { }
    virtual void hideSendCommentView() { }
    virtual void hiddenFloatMenu() { }

private:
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
};
