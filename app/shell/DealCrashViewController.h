#pragma once

#include <memory>
#include <string>

#include "platform/ui/ViewController.h"

namespace ui {
class Button;
class Label;
class View;
} // namespace ui

// The owner of the crash-recovery screen goes on into the application.
class DealCrashViewControllerDelegate {
public:
    virtual ~DealCrashViewControllerDelegate() = default;
    virtual void restartInitViewControllers() = 0;
};

// Shown at start in place of the launch-ad screen after repeated abnormal exits caused by
// the store, or at once when the store did not open or opened damaged: clear the stored data and start afresh, go on
// without clearing, or (when the server names a newer version) get the newer version. Each choice removes the crash
// count.
class DealCrashViewController : public ui::ViewController {
public:
    // The banner of going on with a store that still does not open.
    static constexpr const char* kStoreUnusableText = "数据已损坏，请先清除历史记录";

    static std::shared_ptr<DealCrashViewController> make();
    ~DealCrashViewController() override;

    std::shared_ptr<ui::Label> tipsLabel;
    std::shared_ptr<ui::Button> clearCoredataButton;
    std::shared_ptr<ui::Label> warningLabel;
    std::shared_ptr<ui::Button> skipButton;
    // Added to the view only when the server names a newer version.
    std::shared_ptr<ui::Button> updateVersionButton;
    std::weak_ptr<DealCrashViewControllerDelegate> delegate;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotate() const override { return false; }
    unsigned supportedInterfaceOrientations() const override;

    // Offers the update when the server's newest version orders after "LatestVersion".
    void checkSoftVersion();
    void setNavigationTitleView(const std::string& title);
    // The banner and the dimming layer now, the clean-up a second later.
    void didClickOnClearCoreDataButton();
    void showCleanToastView();
    // Closes the store, moves its files aside under a dated name, opens it empty and
    // marks the built-in lists for reloading; then enterApplication.
    void cleanUpCoreData();
    void skip();
    // The launch-ad screen as the window's root, the built-in channels seeded when needed,
    // and the channel lists asked for again.
    void enterApplication();
    void updateToLatestVersion();

    // The dimming layer of the clean-up, once laid.
    std::shared_ptr<ui::View> cleanOverlay() const { return m_cleanOverlay; }

private:
    DealCrashViewController() = default;
    static void removeCrashCount();

    std::shared_ptr<ui::View> m_cleanOverlay;
    bool m_cleaning = false;
};
