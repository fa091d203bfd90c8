#pragma once

#include <memory>

#include "app/shell/ViewControllerBase.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/ViewController.h"

class OVPlayerView;

// The screen a list's player fills while it plays full screen: a black landscape page
// presented over the tab root, holding the list's player view (the list keeps the player)
// until the player goes back into its row. A push message, link or search result that
// arrives meanwhile sends the player back at once and is posted again a second later, for
// the screen underneath.
class OVListFullPlayerViewController : public ui::ViewController, public ViewControllerBase::EntryObserver {
public:
    static constexpr double kRepostDelay = 1.0;
    static constexpr double kReturnTurnSeconds = 0.25;

    ~OVListFullPlayerViewController() override;

    // The quarter turn the player's view starts from when it enters the page (+90 degrees,
    // clockwise on screen, for a device saved as turned right, 4) and when it returns to
    // its row (+90 degrees for one saved as turned left, 3); -90 degrees otherwise.
    static double entryTurnAngle(int savedDeviceOrientation);
    static double returnTurnAngle(int savedDeviceOrientation);

    // Takes the list's player and shows it over the whole page.
    void setPlayerView(const std::shared_ptr<OVPlayerView>& player);
    std::shared_ptr<OVPlayerView> playerView() const { return m_player.lock(); }
    // The status bar comes back and the page is dismissed without animation; the player's
    // view, back in its row by then, turns back from landscape.
    void backAction();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }
    bool shouldAutorotate() const override { return true; }
    // Landscape only: presenting the page turns the screen, as the device was turned.
    unsigned supportedInterfaceOrientations() const override;
    ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override;

    bool handleRemotePushNoti(const base::Notification& notification) override;
    bool launchAppFromH5(const base::Notification& notification) override;
    bool handleSpotlightNoti(const base::Notification& notification) override;
    static void sendNoti(const base::Notification& notification);

private:
    void placePlayer();
    // The player leaves full screen now and the notice is posted again after the delay.
    bool giveWay(const base::Notification& notification);
    void setPanBackInstalled(bool installed);

    std::weak_ptr<OVPlayerView> m_player;
};
