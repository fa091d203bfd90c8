#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/OVTabBarViewController.h"
#include "platform/ui/PageContainerController.h"

class NewsChannel;
class OVChNavMaskView;

// The root screen of the news tab: a title menu of the stored news channels over one web
// page per channel. It seeds the built-in channels on an empty store (and asks the server
// for its list once), sends the page and duration records of the channel shown, and
// opens the news channel editor from the right end of the menu bar.
class OVNewsViewController : public ui::PageContainerController, public TabRootScreen {
public:
    OVNewsViewController();
    ~OVNewsViewController() override;

    // Puts the tab into the tab root's news slot.
    static void install();

    // The news channel editor, installed by the channels screens; it is given the channel
    // shown. With none the edit button only sends its action record.
    using ChannelEditorMaker =
        std::function<std::shared_ptr<ui::ViewController>(const std::shared_ptr<NewsChannel>& current)>;
    static void setChannelEditorMaker(ChannelEditorMaker maker);

    std::vector<std::shared_ptr<NewsChannel>> menuList;
    std::shared_ptr<NewsChannel> currentChannel;

    void getChannelListData();
    void requestChannelInfo();
    void integrateComponents();
    void showChannelEditAction();
    void reloadCurrentOrderChannels();
    void scrollToSelectChannel(long index);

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
    bool shouldAutorotate() const override { return true; }
    unsigned supportedInterfaceOrientations() const override;

    std::shared_ptr<OVChNavMaskView> rightMaskView() const { return m_rightMask; }

    static constexpr const char* kMenuItemIdentifier = "itemIdentifier";
    static constexpr const char* kPageIdentifier = "web.identifier";
    // A stay this long or longer on a channel sends its duration record.
    static constexpr double kDurationMinimum = 3.0;

private:
    std::shared_ptr<NewsChannel> channelAtCurrentIndex();
    void sendChannelPageLog();
    void sendChannelDuration();

    std::shared_ptr<OVChNavMaskView> m_rightMask;
};
