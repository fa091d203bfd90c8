#pragma once

#include <memory>
#include <string>

#include "app/shell/UICountdownLable.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Image;
class ImageView;
class Label;
class View;
} // namespace ui

class LaunchADInfo;
class WelcomeViewController;

// The first screen of every start: the launch image, one stored launch ad dropped into
// the top of the screen with its tag and a skip countdown, then the welcome pages when
// they are due, else the tab root, over which the screen fades out.
//
// The hand-over to the tab root happens once: whichever of the countdown's end, the skip
// button, a tap on the ad or a drag past the last welcome page comes first hands over,
// and later ones (a tap during the fade, the countdown ending meanwhile) do nothing, so
// the ad's exposure, show and click are each counted at most once. Exposure and show are
// counted only for an ad whose picture was shown.
class ADLaunchViewController : public ui::ViewController,
                               public UICountdownLableDelegate,
                               public ui::ScrollViewDelegate {
public:
    // adUrl is not used (start-up passes none); time is the countdown in seconds. Deletes
    // the overdue launch ads.
    static std::shared_ptr<ADLaunchViewController> initWithADURL(const std::string& adUrl, long time,
                                                                 std::shared_ptr<ui::Image> placeholderImage);
    ~ADLaunchViewController() override;

    // Start-up shows this screen (and the crash-recovery screen after repeated store
    // crashes).
    static void install();

    long adTime = 0;
    std::shared_ptr<ui::Image> placeholderImage;
    std::shared_ptr<LaunchADInfo> adInfo;

    std::shared_ptr<ui::ImageView> bgImageView();
    std::shared_ptr<ui::View> gravityView();
    std::shared_ptr<ui::ImageView> adImageView();
    std::shared_ptr<ui::Label> lableView();
    std::shared_ptr<UICountdownLable> countdownLable();
    // The welcome pages, made only when they are shown.
    std::shared_ptr<WelcomeViewController> welcomeView() const { return m_welcomeView; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }
    bool shouldAutorotate() const override { return false; }
    unsigned supportedInterfaceOrientations() const override;

    // The end of the ad: the welcome pages when due, else the hand-over.
    void removeADView();
    // The hand-over to the tab root.
    void enterHomePage();
    // The skip button.
    void jumpADView();
    // A tap on the ad: its page over the tab root when it has a web address.
    void imageTapAction();
    // Refreshes the stored cover stories and launch ads for the next start.
    void requestLaunchADInfoAndLaunchCoverStory();
    void uiCountdownLableSendNoticeWhenCountdownEnd() override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    // Height of the ad area in points for the device.
    static double adAreaHeight();
    // "bFirstLogin<version>" is not 1 and the state holder asks for the welcome pages.
    static bool welcomeDue();
    // The tag's text for the ad's source: "广告" for 1, "推广" for 2, "" for others.
    static std::string tagText(long advertSource);
    bool isHandedOver() const { return m_handedOver; }
    // The ad's picture is being fetched.
    bool isLoadingAd() const { return m_loadingAd; }

private:
    ADLaunchViewController() = default;
    void adImageLoaded(const std::shared_ptr<ui::Image>& image);
    // Puts the tab root in the window and lays this view over it for the fade.
    void coverNewRoot();
    void endAfter(double seconds);

    std::shared_ptr<ui::ImageView> m_bgImageView;
    std::shared_ptr<ui::View> m_gravityView;
    std::shared_ptr<ui::ImageView> m_adImageView;
    std::shared_ptr<ui::Label> m_lableView;
    std::shared_ptr<UICountdownLable> m_countdownLable;
    std::shared_ptr<WelcomeViewController> m_welcomeView;
    std::shared_ptr<void> m_imageLoad;
    bool m_handedOver = false;
    bool m_loadingAd = false;
    // The ad's picture arrived and was shown.
    bool m_adShown = false;
};
