#pragma once

#include <memory>

#include "platform/ui/Orientation.h"
#include "platform/ui/ViewController.h"

class OVPlayerView;

// The screen a list's player fills while it plays full screen: a black page presented
// over the tab root, holding the player's view until the player goes back into its row.
class OVListFullPlayerViewController : public ui::ViewController {
public:
    // Takes the list's player and shows it over the whole page.
    void setPlayerView(const std::shared_ptr<OVPlayerView>& player);
    std::shared_ptr<OVPlayerView> playerView() const { return m_player.lock(); }
    // The status bar comes back and the page is dismissed without animation.
    void backAction();

    void loadView() override;
    bool prefersStatusBarHidden() const override { return true; }
    // Landscape only: presenting the page turns the screen, as the device was turned.
    unsigned supportedInterfaceOrientations() const override;
    ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override;

private:
    std::weak_ptr<OVPlayerView> m_player;
};
