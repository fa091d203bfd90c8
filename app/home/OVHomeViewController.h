#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/home/HomeBaseViewController.h"
#include "app/model/ADNormalInfo.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/ui/PageContainerController.h"

namespace net {
class Task;
}
class OVADConfigSubInfo;
class OVChannelInfo;
class OVWeMediaInfo;

// The root screen of the home tab: a title menu of the user's ordered channels over one
// list page per channel. It keeps what outlives a page (the channel list, the last rows
// of every channel, which channels were loaded in this run, the running requests), loads
// a channel when its page first shows, hands the kept rows to a page when it is built or
// reused, keeps each page's offset, refreshes the page on a tab re-tap or a tap on its
// selected title, and answers the pages' taps and reload requests.
class OVHomeViewController : public ui::PageContainerController,
                             public HomeBaseDelegate,
                             public TabRootScreen,
                             public ViewControllerBase::EntryObserver,
                             public ViewControllerBase::Observer {
public:
    OVHomeViewController();
    ~OVHomeViewController() override;

    // Puts the pager into the tab root's home slot, in its own navigation controller.
    static void install();

    // The channel editor, installed by the channels screens; with none the edit button
    // only notes that it was used.
    using ChannelEditorMaker =
        std::function<std::shared_ptr<ui::ViewController>(const std::shared_ptr<OVChannelInfo>& current)>;
    static void setChannelEditorMaker(ChannelEditorMaker maker);

    // The channels shown, in menu order (index i is page i).
    std::vector<std::shared_ptr<OVChannelInfo>> menuList;
    // The id of the current page's channel ("" when there is none).
    std::string channelId();
    std::shared_ptr<OVChannelInfo> currentChannel;
    // Loaded-in-this-run marks by channel id, and by "weMedia_<id>" for the strips.
    std::map<std::string, bool> hasRequestDic;
    std::shared_ptr<net::Task> homeDataTask;
    std::shared_ptr<net::Task> weMediaDataTask;
    // The last rows of every channel: body rows, header items and the strips' accounts.
    std::map<std::string, std::shared_ptr<const HomeList>> channelBodyInfo;
    std::map<std::string, HomeList> channelHeaderInfo;
    std::map<std::string, std::vector<std::shared_ptr<OVWeMediaInfo>>> channelWeMediaInfo;

    // ---- operations ----
    void tableAutoRefresh() override;
    void showPlayerControlView() override;
    void scrollToSelectChannel(long index);
    void reloadCurrentOrderChannels();
    void saveCurrentTableViewOffset(HomeBaseViewController* page);
    void savePageExitTime();
    void showChannelEditAction();
    // The current page, when it is a list page.
    std::shared_ptr<HomeBaseViewController> currentPage();

    // ---- loading ----
    void loadLocalData();
    void requestHomeDataWith(unsigned refreshType);
    void requestHomeInfo(const std::string& channelId, const std::string& lastId, unsigned refreshType);
    void requestHomeWeMediaData(unsigned refreshType);

    // ---- feed ads ----
    // After a first load or a pull-down: the header ad and one ad per body slot of the
    // channel on screen, from a fresh list when the slot's cached one has expired, else the
    // next ad of the cached list.
    void requestAdvertInfo();
    // A fresh list for a placeholder ad of the slot (type 0 header, 1 body), asked of the
    // "more" address; its first ad is handed over, nothing is cached.
    void requestMoreADWithPositionId(const std::shared_ptr<OVADConfigSubInfo>& slot, unsigned type,
                                     const std::string& channel);
    // Hand-overs to the current page, dropped unless it is the page of the channel.
    void configViewControllerFocusADWiht(const ADNormalInfoList& ads, int64_t index, const std::string& channel);
    void configViewControllerBodyADWihtPostion(const std::string& adId, const std::shared_ptr<ADNormalInfo>& ad,
                                               int64_t index, const std::string& channel);
    // Drops a channel's cached lists: type 1 the header lists, 0 the body lists, any other
    // both (keys are matched by containment).
    void removeChannelInfoAD(unsigned type, const std::string& channel);
    // The slot's ads keyed by its ad id when they may be cached (ads, a place and an order
    // set, a channel and an ad id); empty otherwise.
    static std::map<std::string, ADNormalInfoList> createrBodyADDicWithArray(const ADNormalInfoList& ads,
                                                                             const OVADConfigSubInfo& slot);
    static std::string getFocusAdvertKey(const std::string& channel);
    static std::string getBodyAdvertKeyWithPostion(const std::string& channel, const std::string& adId);
    static std::string getFocusIndexKey(const std::string& channel);
    static std::string getBodyAdvertIndexKeyWith(const std::string& channel, const std::string& adId);
    // Fetched lists (the header ads under the focus key, a body slot's ads under its body
    // key) and the index of the ad last shown of each.
    std::map<std::string, ADNormalInfoList> adInfoDic;
    std::map<std::string, int64_t> showIndexDic;

    // ---- HomeBaseDelegate ----
    void tapActionWithObject(const std::shared_ptr<base::Object>& item) override;
    void tapActionWithWeMedia(const std::shared_ptr<base::Object>& item) override;
    void requestDataPullOrNormal(unsigned refreshType) override;
    void requestMoreData(const std::string& lastId) override;
    void tapBigPictureAction(const std::shared_ptr<base::Object>& item, const std::shared_ptr<OVPlayerView>& player,
                             bool isComment) override;

    // Where taps on items go (the router of the application shell, installed at start-up).
    using ItemRouter = std::function<void(ui::ViewController& from, const std::shared_ptr<base::Object>& item)>;
    static void setItemRouter(ItemRouter router);
    // Where a picture row's detail or comment tap goes: the video's player screen, taking
    // over the list's player (when not null) without a gap. Without one the item router
    // opens the item.
    using PlayerScreenRouter = std::function<void(ui::ViewController& from, const std::shared_ptr<base::Object>& item,
                                                  const std::shared_ptr<OVPlayerView>& player, bool isComment)>;
    static void setPlayerScreenRouter(PlayerScreenRouter router);

    // ---- the container ----
    std::vector<std::string> menuTitles(ui::PageContainer& container) override;
    std::shared_ptr<ui::View> menuItemAtIndex(ui::PageContainer& container, int index) override;
    std::shared_ptr<base::Object> pageAtIndex(ui::PageContainer& container, int index) override;
    void pageDidAppear(ui::PageContainer& container, base::Object& page, int index) override;
    void pageDidDisappear(ui::PageContainer& container, base::Object& page, int index) override;
    void menuItemSelected(ui::PageContainer& container, ui::View& item, int index) override;

    // ---- life cycle ----
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void applicationDidBecomeActive(const base::Notification&) override;
    // A push message, a link or a system-search result: the guide and the current page's
    // share panel go; the item itself is opened by the default handling.
    bool handleRemotePushNoti(const base::Notification&) override;
    bool launchAppFromH5(const base::Notification&) override;
    bool handleSpotlightNoti(const base::Notification&) override;
    void applicationWillResignActive(const base::Notification&) override { savePageExitTime(); }
    void applicationDidEnterBackground(const base::Notification&) override { savePageExitTime(); }
    bool shouldAutorotate() const override { return true; }
    unsigned supportedInterfaceOrientations() const override;

    static constexpr const char* kMenuItemIdentifier = "itemIdentifier";

private:
    void getChannelListData();
    void integrateComponents();
    void autoReuqestHomePageList();
    bool channelTwentyNeedsRefresh();
    std::shared_ptr<OVChannelInfo> channelAtCurrentIndex();
    // The page of the requested channel when it is the one shown now, else nothing: a
    // late reply never fills another channel's page.
    std::shared_ptr<HomeBaseViewController> pageShowing(const std::string& channelId);
    void noNetwork(const std::string& channelId, unsigned refreshType);
    void listArrived(const std::string& channelId, const std::shared_ptr<OVChannelInfo>& channel,
                     const std::string& lastId, unsigned refreshType, std::shared_ptr<const HomeList> body,
                     bool bodyGiven, const HomeList& header, const std::optional<std::string>& failure, bool topic);
    std::weak_ptr<OVHomeViewController> weakSelf();
    void requestAdList(const std::shared_ptr<OVADConfigSubInfo>& slot, unsigned type, const std::string& channel);
    void focusListArrived(const std::shared_ptr<OVADConfigSubInfo>& slot, const ADNormalInfoList& ads,
                          const std::string& channel);
    void bodyListArrived(const std::shared_ptr<OVADConfigSubInfo>& slot, const ADNormalInfoList& ads,
                         const std::string& channel);
    std::shared_ptr<HomeBaseViewController> adPage(const std::string& channel);

    std::shared_ptr<ui::View> m_rightMask;
};
