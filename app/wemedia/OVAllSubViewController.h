#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/shell/OVNavController.h"
#include "app/shell/RouterScreens.h"
#include "app/wemedia/WeMediaViewController.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/PageContainerController.h"

namespace net {
class Task;
}
namespace ui {
class Button;
class Label;
class PanGestureRecognizer;
} // namespace ui

class OVLoadDataFailView;
class OVWaitingView;
class OVWeMediaInfo;
class OVWeMeidaChannelInfo;

// "全部自媒体": the self-media categories as a title menu over one account grid per
// category. Each category's accounts load page by page and stay for the screen's life;
// each grid's scroll position is kept in the settings; a grid's subscribe button follows
// or unfollows its account behind the login guard.
class OVAllSubViewController : public ui::PageContainerController,
                               public WeMediaPageDelegate,
                               public AllSubScreen,
                               public SwipeBackReceiver,
                               public ui::GestureRecognizerDelegate {
public:
    static constexpr const char* kMenuItemIdentifier = "itemIdentifier";
    static constexpr const char* kPageIdentifier = "weMedia.identifier";
    // The category whose stored accounts show before its reply.
    static constexpr const char* kShownFirstCategory = "5";

    OVAllSubViewController();
    ~OVAllSubViewController() override;

    // The category to open on ("" the first); set before the screen loads.
    void setWeMediaChannelId(const std::string& channelId) override;
    const std::string& weMediaChannelId() const { return m_weMediaChannelId; }
    // The category of the page shown now; "" past the menu's end.
    std::string weMediaCid();

    // Asks for the current category's accounts: 0 first load, 2 more after the position.
    void requestWeMeidaInfoWithType(unsigned long refreshType, const std::string& lastId);
    void requestChannelInfo();
    void updateWaitingView();
    void updateLoadFaildView();
    void saveCollectionViewOffset(WeMediaViewController* page);
    void backAction();

    // --- the grid pages --------------------------------------------------------------------
    void tapActionWithObject(const std::shared_ptr<base::Object>& object) override;
    void requestDataPullOrNormal(unsigned long refreshType) override;
    void requestMoreData(const std::string& lastId) override;
    void userSubscribeWeMediaAction(const std::shared_ptr<OVWeMediaInfo>& account, ui::Button& button) override;

    // --- the container ---------------------------------------------------------------------
    std::vector<std::string> menuTitles(ui::PageContainer& container) override;
    std::shared_ptr<ui::View> menuItemAtIndex(ui::PageContainer& container, int index) override;
    std::shared_ptr<base::Object> pageAtIndex(ui::PageContainer& container, int index) override;
    void pageDidAppear(ui::PageContainer& container, base::Object& page, int index) override;
    void pageDidDisappear(ui::PageContainer& container, base::Object& page, int index) override;

    void swipeBackAction(bool popped) override;
    bool gestureRecognizerShouldRecognizeSimultaneously(ui::GestureRecognizer& recognizer,
                                                        ui::GestureRecognizer& other) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return false; }

    // The grid page shown now, if any.
    std::shared_ptr<WeMediaViewController> currentPage();

    std::vector<std::shared_ptr<OVWeMeidaChannelInfo>> menuList;
    std::map<std::string, std::vector<std::shared_ptr<OVWeMediaInfo>>> channelWeMeidaInfo;
    std::map<std::string, int> channelPageNo;
    std::set<std::string> hasRequestDic;
    std::shared_ptr<net::Task> weMediaDataTask;
    bool isSubscribeReq = false;
    bool isFirstShowPage = false;
    std::shared_ptr<OVLoadDataFailView> loadFailView;
    std::shared_ptr<OVWaitingView> waitingView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Button> backButton;
    std::shared_ptr<ui::PanGestureRecognizer> panGesture;

private:
    void getWeMediaChannelListData();
    void jumpToweMediaChannelIdPage();
    void configureContainer();
    void installBackButton();
    void installDragBack(bool firstPage);
    void handleAccounts(const std::string& cid, int pageNo, unsigned long refreshType, const std::string& lastId,
                        const std::optional<std::vector<std::shared_ptr<OVWeMediaInfo>>>& list);
    void afterSubscribe(const std::string& weMediaId, const std::shared_ptr<OVWeMediaInfo>& account, bool followed);
    void cancelAccountsRequest();

    std::string m_weMediaChannelId;
    // the move to the category asked for waits for the first appearance
    bool m_jumpPending = false;
    bool m_appeared = false;
};
