#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/home/HomeBaseViewController.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/ui/PageContainerController.h"

namespace net {
class Task;
}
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
    void showPlayerControlView() override { }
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

    // ---- HomeBaseDelegate ----
    void tapActionWithObject(const std::shared_ptr<base::Object>& item) override;
    void tapActionWithWeMedia(const std::shared_ptr<base::Object>& item) override;
    void requestDataPullOrNormal(unsigned refreshType) override;
    void requestMoreData(const std::string& lastId) override;

    // Where taps on items go (the router of the application shell, installed at start-up).
    using ItemRouter = std::function<void(ui::ViewController& from, const std::shared_ptr<base::Object>& item)>;
    static void setItemRouter(ItemRouter router);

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

    std::shared_ptr<ui::View> m_rightMask;
};
