#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/api/CommonNetwork.h"
#include "app/mine/OVMineTableView.h"
#include "app/shell/OVTabBarViewController.h"
#include "platform/base/Value.h"
#include "platform/ui/ViewController.h"

class OVLoginUserInfo;
class OVMineClassifyView;

// The user's own tab, root of the fifth tab: the account (or a login invitation) with the
// history, cache and favourites counters, the followed accounts, the web pages the server
// recommends, feedback and settings. Every appearance reads the login state, the
// subscriptions and the counters again; every tap the table reports opens its screen.
class OVMineViewController : public ui::ViewController, public TabRootScreen, public OVMineTableViewDelegate {
public:
    // Row kinds of the menu.
    static constexpr unsigned long kSubscribeRow = 5;
    static constexpr unsigned long kFeedbackRow = 6;
    static constexpr unsigned long kWebRow = 8;
    static constexpr unsigned long kSettingRow = 9;
    static constexpr const char* kPageId = "my";
    // Names of the three counters, in their order.
    static const std::vector<std::string>& classifyNames();

    // Makes it the fifth tab's root screen.
    static void install();

    OVMineViewController();
    ~OVMineViewController() override;

    std::shared_ptr<OVMineTableView> tableView();
    std::shared_ptr<OVMineClassifyView> classifyView;
    std::vector<OVMineTableView::Section> tableArray;
    // The user the head shows and the taps go by; only the login check (or its offline
    // branch) fills it.
    std::shared_ptr<OVLoginUserInfo> loginUserInfo;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    bool shouldAutorotate() const override { return false; }
    unsigned supportedInterfaceOrientations() const override;
    ui::StatusBarStyle preferredStatusBarStyle() const override;

    // The three fixed sections (subscriptions, feedback, settings), the table reloaded.
    void initMineTableViewDataSource();
    // Asks once for the server's web pages.
    void initMineGameData();
    // The usable entries of the reply as a section between the subscriptions and feedback;
    // only the first reply is taken.
    void addGameSection(const base::Value& reply);
    void checkLoginStatus();
    void afterCheckLoginStatus(int64_t status);
    void requestSubscirbeWemedias();
    void afterRequestSubscribeInfos(const CommonNetwork::WeMediaSubscribeResult& result);
    // Opens the page in the browser; nothing for an empty address.
    void userActionForGameNSUrl(const std::string& url, const std::string& title);

    // The counters' numbers: history and favourites count at most 100 video and 100 audio
    // rows each, the cache every row in any state. Counted in the store, no row is built.
    static size_t seenCount();
    static size_t collectCount();
    static size_t cacheCount();

    void mineTableView(OVMineTableView&, unsigned long userActionType) override;
    void mineTableView(OVMineTableView&, const std::shared_ptr<OVMineRowObject>& row) override;
    void mineTableView(OVMineTableView&, const std::shared_ptr<OVWeMediaInfo>& account) override;

    // Whether the web-page section has been put in.
    bool hasGameSection() const { return m_gameSectionAdded; }
    bool isGameDataRequested() const { return m_gameDataRequested; }

private:
    std::weak_ptr<OVMineViewController> weakSelf();
    void showSignedOut();
    void showStoredUserWithCache();
    void updateCounters();
    void pushScreen(const std::shared_ptr<ui::ViewController>& screen);

    std::shared_ptr<OVMineTableView> m_tableView;
    // Numbers of the newest login check and subscriptions request: an answer to an older
    // one (or one overtaken by a signed-out or offline appearance) is dropped.
    uint64_t m_loginCheck = 0;
    uint64_t m_subscriptions = 0;
    bool m_gameDataRequested = false;
    bool m_gameSectionAdded = false;
};
