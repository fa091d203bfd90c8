#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "app/cells/PictureCellDelegate.h"
#include "app/foundation/OVHorizontalViewDelegate.h"
#include "app/foundation/OVLoadDataFailView.h"
#include "app/foundation/OVTableView.h"
#include "app/foundation/VTDisplayerDataSource.h"
#include "app/foundation/VTDisplayerDelegate.h"
#include "app/home/FMHomeHeaderViewDelegate.h"
#include "app/home/HomePageAdapter.h"
#include "app/player/playerViewDelegate.h"
#include "app/share/ShareViewController.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Button;
}
class ADNormalInfo;
class OVChannelInfo;
class OVDisplayer;
class OVListFullPlayerViewController;
class OVPlayerView;
class RuradUdadiPictureCell;
class OVHomeWeMediaView;
class OVSearchEnterView;
class OVWaitingView;
class OVWeMediaInfo;

// What a channel's list page hands to its pager. Every method is optional.
class HomeBaseDelegate {
public:
    virtual ~HomeBaseDelegate() = default;
    // The self-media button of a picture row: the account's page.
    virtual void tapActionWithWeMedia(const std::shared_ptr<base::Object>& /*item*/) { }
    // A row, a carousel page, a strip item, the strip's button ("全部" as a text entry) or
    // an audio card's column: its screen.
    virtual void tapActionWithObject(const std::shared_ptr<base::Object>& /*item*/) { }
    // The list is to be loaded from the start: 1 for the user's pull, 0 otherwise.
    virtual void requestDataPullOrNormal(unsigned /*refreshType*/) { }
    // More rows after the last content row.
    virtual void requestMoreData(const std::string& /*lastId*/) { }
    // The comment (isComment) or detail area of a picture row: the item's player screen,
    // with the list's player when the tapped row was playing, else null.
    virtual void tapBigPictureAction(const std::shared_ptr<base::Object>& /*item*/,
                                     const std::shared_ptr<OVPlayerView>& /*player*/, bool /*isComment*/)
    {
    }
};

// A text handed to tapActionWithObject (the strip's "全部").
class HomeTextEntry : public base::Object {
public:
    explicit HomeTextEntry(std::string text)
        : text(std::move(text))
    {
    }
    const std::string text;
};

// The page of one channel inside the home pager: a table of the channel's rows (row
// kinds and heights from its adapter), a carousel of the header items above them (the
// self-media strip as well in column channels; none in mixed channels), the audio
// channel's card headers, the waiting and failure placeholders, pull-down refresh,
// load-more and the "有新内容，点击刷新" button. The pager feeds it lists and hears of
// taps and reload requests through HomeBaseDelegate.
class HomeBaseViewController : public ui::ViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public OVTableRequestDelegate,
                               public HomePageAdapterDatasource,
                               public VTDisplayerDataSource,
                               public VTDisplayerDelegate,
                               public OVHorizontalViewDelegate,
                               public OVLoadDataFailViewDelegate,
                               public FMHomeHeaderViewDelegate,
                               public PictureCellDelegate,
                               public playerViewDelegate,
                               public ShareViewControllerDelegate,
                               public ViewControllerBase::Observer {
public:
    HomeBaseViewController();
    ~HomeBaseViewController() override;

    // The identifier under which the pager reuses pages of this kind.
    virtual std::string pageIdentifier() const = 0;

    std::weak_ptr<HomeBaseDelegate> delegate;
    void setDelegate(const std::shared_ptr<HomeBaseDelegate>& d) { delegate = d; }
    std::shared_ptr<OVChannelInfo> menuInfo;
    void setMenuInfo(const std::shared_ptr<OVChannelInfo>& info) { menuInfo = info; }
    const std::string& channelId() const { return m_channelId; }
    void setChannelId(const std::string& channelId);

    // The lists; the pager hands them in.
    std::shared_ptr<const HomeList> bodyList() const { return m_bodyList; }
    const HomeList& headerList() const { return m_headerList; }
    const std::vector<std::shared_ptr<OVWeMediaInfo>>& weMediaList() const { return m_weMediaList; }
    // A whole new list: the table reloads.
    void setBodyList(std::shared_ptr<const HomeList> list);
    // The shown rows with more appended: only the new rows are inserted.
    void setPullBodyList(std::shared_ptr<const HomeList> list);
    void setHeaderList(const HomeList& list);
    void setWeMediaList(const std::vector<std::shared_ptr<OVWeMediaInfo>>& list);
    // The item id of the last content row, sent with a load-more ("" when none).
    const std::string& lastId() const { return m_lastId; }

    bool isLoadingMore = false;
    bool isLoadingData = false;

    // Made on first use.
    std::shared_ptr<OVTableView> tableView();
    // The row classes of every channel kind, under their reuse identifiers.
    static void registerCells(ui::TableView& table);
    std::shared_ptr<HomePageAdapter> homeAdapter();
    std::shared_ptr<OVLoadDataFailView> loadFailView();
    std::shared_ptr<OVWaitingView> waitingView();
    std::shared_ptr<ui::Button> newButton();
    std::shared_ptr<OVDisplayer> displayer();
    // Column channels: the strip, and placeholders for it and for the rows below it.
    std::shared_ptr<OVHomeWeMediaView> weMediaView();
    std::shared_ptr<OVLoadDataFailView> weMedialoadFailView();
    std::shared_ptr<OVWaitingView> weMediaWaitingView();
    std::shared_ptr<OVLoadDataFailView> dataloadFailView();
    std::shared_ptr<OVWaitingView> dataWaitingView();
    std::shared_ptr<OVDisplayer> displayerIfMade() const { return m_displayer; }
    // The share panel of the picture rows, made on first use; the page shows it.
    std::shared_ptr<ShareViewController> shareViewController();
    std::shared_ptr<ShareViewController> shareViewControllerIfMade() const { return m_shareViewController; }

    // ---- refreshing ----
    // Closes the refresh of a kind (0 first load, 1 pull-down, 2 more) with a state (0 the
    // load ended, 1 it failed, 2 nothing more to load).
    void hiddenTableRefreshView(unsigned refreshType, unsigned dataState);
    // Back to the top and a refresh through the header; tab is true for a tab re-tap.
    void tableAutoRefresh(bool tab);
    void newInfoButtonClick();
    void showIsHaveNewsetInfoView();
    void hiddenIsHaveNewsetInfoView();
    void refreshPullingloadData() override;
    void refreshMoreloadData() override;
    // The saved offset, at most the last screenful.
    void resetTableViewContentOffset(int64_t offset);

    // ---- feed ads ----
    // The header ads handed by the pager (one at a time; empty for none).
    std::vector<std::shared_ptr<ADNormalInfo>> focusAdvertList;
    // Rotation indexes handed with the ads.
    int32_t focusAdvertIndex = 0;
    int32_t bodyAdvertIndex = 0;
    // The body ads by their slot's ad id.
    std::map<std::string, std::shared_ptr<ADNormalInfo>> bodyAdListDic;
    // A new header ad list: the previous list's first ad leaves the carousel, the new ads
    // join it at their positions and send their exposure again when shown.
    void setFocusAdvertList(const std::vector<std::shared_ptr<ADNormalInfo>>& list);
    void setBodyAdListDic(const std::map<std::string, std::shared_ptr<ADNormalInfo>>& dic);
    // One slot's ad (null: the slot shows none); the rows are placed again.
    void setAdvertListDicWithPostion(const std::string& key, const std::shared_ptr<ADNormalInfo>& ad);
    // The header ads into the carousel's list at their 1-based positions (else last).
    void insertFocusAdvert();
    // The body ads among the rows at their slots' 1-based rows, counted around the marker.
    void insertBodyAd();
    void setCurrentHeadAdSended(bool sended);

    // ---- playing inside a picture row ----
    void pictureCellClick(ui::Button& button, RuradUdadiPictureCell& cell) override;
    void playVideoWithCell(RuradUdadiPictureCell& cell, bool isFromFullScreen);
    void initPlayerView();
    // isNetChange: called for a change of network.
    void startPlayerVideo(bool isNetChange);
    void startPlayMediaForDemand();
    void resumePlayForDemand();
    void deallocPicturePlayer();
    // Stops the row's play when its row left the screen.
    void stopTableCellPlayer();
    // Every visible picture row but `cell` shows its elements again; unless isFullScreen,
    // the player is torn down when there is such a row.
    void resetPictureCell(RuradUdadiPictureCell* cell, bool isFullScreen);
    void resetPictureCellWithNoGap(RuradUdadiPictureCell* cell);
    void autoPlayNext(int32_t row);
    // The offset that brings row n to the top.
    float getCellAllHeight(int32_t count);
    // Scrolls to the offset in 0.5 s, then runs the block.
    void tableViewContentAnimalWithOffset(double offset, std::function<void()> block);
    void sendContinueLog();
    void playEnded(bool isFullScreen);
    void showListFullScreen() override;
    bool answersShowListMinScreen() const override { return true; }
    void showListMinScreen(bool isFullScreen, bool isEnd) override;
    void playerCloseLightAction() override;
    // The pre-roll ad's page opens in the browser over the list.
    bool answersShowWebViewContrllerWithObject() const override { return true; }
    void showWebViewContrllerWithObject(const std::shared_ptr<ADVideoInfo>& ad) override;
    // A change of network while on screen or full screen: the player starts again as the
    // network allows.
    void showNetworkChangeAlert(const base::Notification& notification) override;
    std::shared_ptr<OVPlayerView> playerView() const { return m_playerView; }
    std::shared_ptr<OVListFullPlayerViewController> fullVC() const { return m_fullVC; }
    std::optional<ui::IndexPath> savePlayIndex() const { return m_savePlayIndex; }
    int32_t saveTableIndex() const { return m_saveTableIndex; }
    bool isNoGapPlay() const { return m_isNoGapPlay; }
    int32_t continueNum = 0;
    std::optional<double> continueDate;
    double durTime = 0;

    // ---- lights-off masks ----
    void sendShowMaskViewNotification();
    void sendShowMaskViewNotificationDelay();
    void sendShowPlayerMaskViewNotification();
    void hiddenAllMaskView();
    void closeLightAction();
    // Drops every delayed call aimed at the page.
    void cancelDelayFunction();
    void showPlayerControlView();

    // ---- placeholders ----
    void updateWaitingView();
    void updateLoadFaildView();
    void updateWeMediaWaitingView();
    void updateWeMediaLoadFailedView();
    void updateDataWaitingView();
    void updateDataLoadFailedView();
    void responseFailViewTap();
    void freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView& view) override;

    // ---- the search bar of channel "20" ----
    // The bar above the rows (null in other channels and before the page first showed).
    std::shared_ptr<OVSearchEnterView> searchView() const { return m_searchView; }
    // The bar's height: the rows start this far down, the bar tucked away above them.
    static constexpr double kSearchBarHeight = 44;
    // Scrolls the bar away (channel "20").
    void hiddenSearchBar();
    // A tap on the bar: the search start page.
    void showSearchAction();
    // The search page was opened from this page: its offset stays when it comes back.
    bool isFromSearch = false;

    // ---- the area above the rows ----
    void updateTableViewFrame();
    void reloadDisplayer();
    void reloadHorizontalView();

    // ---- the table ----
    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double estimatedHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double heightForHeaderInSection(ui::TableView& tableView, int section) override;
    double heightForFooterInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& tableView, int section) override;
    void willDisplayCell(ui::TableView& tableView, ui::TableViewCell& cell, const ui::IndexPath& indexPath) override;
    void didEndDisplayingCell(ui::TableView& tableView, ui::TableViewCell& cell,
                              const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    // ---- adapter, carousel, strip and audio headers ----
    std::shared_ptr<const HomeList> homePageAdapterDataArray() override { return m_bodyList; }
    std::shared_ptr<OVChannelInfo> homePageAdapterMenuInfo() override { return menuInfo; }
    std::shared_ptr<OVTableView> homePageAdapterTableView() override { return tableView(); }
    int64_t numberOfImagesInDisplayer(VTDisplayer& displayer) override;
    void displayerLoadImage(VTDisplayer& displayer, std::shared_ptr<ui::ImageView>& imageView, int64_t index) override;
    void displayerDidDisplayImageWithIndex(VTDisplayer& displayer, int64_t index) override;
    void displayerDidSelectedImageAtIndex(VTDisplayer& displayer, int64_t index) override;
    uint64_t numberOfHorizontalScroll() override;
    ui::Size horizontalContentViewSizeWitIndex(int index) override;
    void horizontalContentView(OVScrollContentView& view, int index) override;
    void horizontalViewDidSelect(OVHorizontalView& view, int index) override;
    void horizontalViewButtonSelect(OVHorizontalView& view) override;
    void recommendColumnClick(const std::shared_ptr<FMRecommendBody>& card) override;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotate() const override { return false; }
    unsigned supportedInterfaceOrientations() const override;

private:
    bool isFMChannel() const;
    // Channel "20", which carries the search bar above its rows.
    bool isSearchChannel() const;
    std::shared_ptr<OVSearchEnterView> makeSearchView();
    // A drag let go between 0 and the bar's height finishes showing or hiding the bar.
    void settleSearchBar(ui::ScrollView& scrollView);
    bool hasData() const;
    void computeLastId();
    void updateFooterForCount();
    std::shared_ptr<ui::View> resetHeaderView();
    void addWeMediaHeaderView();
    void removeDisplayer();
    std::shared_ptr<base::Object> itemAt(const ui::IndexPath& indexPath) const;
    std::shared_ptr<HomeBaseDelegate> pager() const { return delegate.lock(); }
    std::weak_ptr<HomeBaseViewController> weakPage();
    bool isPictureChannel();
    // A delayed call aimed at the page (dropped by cancelDelayFunction).
    void performAfterDelay(double seconds, void (HomeBaseViewController::*method)());
    // The list player plays in a picture channel while the page is on screen.
    bool canDimNow();
    void markSeen(RuradUdadiPictureCell& cell);
    void postMask(const char* name, bool withRow);

    std::string m_channelId;
    std::shared_ptr<const HomeList> m_bodyList = std::make_shared<HomeList>();
    HomeList m_headerList;
    std::vector<std::shared_ptr<OVWeMediaInfo>> m_weMediaList;
    std::string m_lastId;
    double m_saveTableOffset = 0;
    bool m_isTabBarRefresh = false;
    std::shared_ptr<OVTableView> m_tableView;
    std::shared_ptr<HomePageAdapter> m_homeAdapter;
    std::shared_ptr<OVLoadDataFailView> m_loadFailView;
    std::shared_ptr<OVWaitingView> m_waitingView;
    std::shared_ptr<OVLoadDataFailView> m_weMedialoadFailView;
    std::shared_ptr<OVWaitingView> m_weMediaWaitingView;
    std::shared_ptr<OVLoadDataFailView> m_dataloadFailView;
    std::shared_ptr<OVWaitingView> m_dataWaitingView;
    std::shared_ptr<OVDisplayer> m_displayer;
    std::shared_ptr<OVHomeWeMediaView> m_weMediaView;
    std::shared_ptr<ui::Button> m_newButton;
    std::shared_ptr<ShareViewController> m_shareViewController;
    std::shared_ptr<OVSearchEnterView> m_searchView;
    std::shared_ptr<OVPlayerView> m_playerView;
    std::weak_ptr<RuradUdadiPictureCell> m_videoCell;
    std::optional<ui::IndexPath> m_savePlayIndex;
    int32_t m_saveTableIndex = 0;
    bool m_isNoGapPlay = false;
    std::shared_ptr<OVListFullPlayerViewController> m_fullVC;
    std::vector<uint64_t> m_delayed;
    std::weak_ptr<ui::Button> m_lightButton;
};

// Page 0 of the home pager: its carousel does not advance by itself.
class OVRecomViewController : public HomeBaseViewController {
public:
    static constexpr const char* kReuseIdentifier = "recom.identifier";
    std::string pageIdentifier() const override { return kReuseIdentifier; }
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
};

// Every other page of the home pager.
class OVChannelViewController : public HomeBaseViewController {
public:
    static constexpr const char* kReuseIdentifier = "channel.identifier";
    std::string pageIdentifier() const override { return kReuseIdentifier; }
};
