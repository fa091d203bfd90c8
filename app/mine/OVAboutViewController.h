#pragma once

#include <memory>

#include "app/shell/OrvelBaseViewController.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/ui/ScrollView.h"

class OVAboutView;
class WelcomeViewController;

// The about screen: logo, version and copyright, and a button that replays the welcome
// pages over the whole tab controller (no navigation or status bar while they show). A
// push message, link or search result that arrives meanwhile ends the replay first.
class OVAboutViewController : public OrvelBaseViewController,
                              public ViewControllerBase::EntryObserver,
                              public ui::ScrollViewDelegate {
public:
    OVAboutViewController() = default;
    ~OVAboutViewController() override;

    std::shared_ptr<OVAboutView> aboutViewView;
    std::shared_ptr<WelcomeViewController> welcomeVC;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void welcomeButtonClick();
    void startButtonClick();
    void becomeActiveAction();
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    bool handleRemotePushNoti(const base::Notification& notification) override;
    bool launchAppFromH5(const base::Notification& notification) override;
    bool handleSpotlightNoti(const base::Notification& notification) override;

private:
    enum class Arrival { Push, Link, Spotlight };
    // While shown: the replay ends, then the item opens; else again 0.3 s later.
    void arrive(Arrival kind, const base::Notification& notification);

    uint64_t m_activeObservation = 0;
};
