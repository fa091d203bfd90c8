#pragma once

#include <functional>
#include <memory>

#include "app/foundation/OVLoadDataFailView.h"
#include "app/shell/OVNavController.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"

class OVWaitingView;
namespace ui {
class AlertView;
class Button;
class Label;
} // namespace ui

// The screen many pages derive from: a back arrow in the navigation bar, a title label,
// a load-failure and a waiting placeholder made on first use, the screen's alert and the
// keyboard closed when it leaves, portrait only.
class OrvelBaseViewController : public ui::ViewController,
                                public OVLoadDataFailViewDelegate,
                                public ui::GestureRecognizerDelegate,
                                public SwipeBackReceiver {
public:
    OrvelBaseViewController();
    ~OrvelBaseViewController() override;

    // A screen with the back arrow in its navigation bar.
    template <class T = OrvelBaseViewController, class... Args> static std::shared_ptr<T> initWithBackItem(Args&&... a)
    {
        auto screen = ui::ViewController::make<T>(std::forward<Args>(a)...);
        screen->addLeftBackBut();
        return screen;
    }

    void addLeftBackBut();
    // Leaves the login guard, pops one level with a reveal from the left, records "back".
    virtual void backAction();
    void swipeBackAction(bool popped) override;

    std::shared_ptr<ui::Button> backButton();
    std::shared_ptr<OVLoadDataFailView> loadFailView();
    std::shared_ptr<OVWaitingView> waitingView();
    std::shared_ptr<ui::Label> titleLabel();
    // An alert the screen shows; closed with its first button when the screen leaves.
    std::weak_ptr<ui::AlertView> baseAlertView;
    // The screen's recognisers never work together with others.
    bool isGestureNoThrough = false;

    // 0 no network, 1 the load failed.
    void showLoadFailViewSttle(long style);
    void showLoadFailViewForDefault() { showLoadFailViewSttle(0); }
    void showLoadFailViewForRetry() { showLoadFailViewSttle(1); }
    void hiddenLoadFailView();
    void showWaitingView();
    void hiddenWaitingView();

    bool gestureRecognizerShouldRecognizeSimultaneously(ui::GestureRecognizer& recognizer,
                                                        ui::GestureRecognizer& other) override;
    bool shouldAutorotate() const override { return false; }
    unsigned supportedInterfaceOrientations() const override;

    // The push, link and search notices are observed while the screen shows; a screen that
    // answers them its own way overrides these.
    virtual void registerNoti();
    virtual void removeNoti();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The accounts subsystem installs what a back tap tells its login guard (a pending
    // login check answers false).
    static void setLoginCancelHandler(std::function<void()> handler);

private:
    std::shared_ptr<ui::Button> m_backButton;
    std::shared_ptr<OVLoadDataFailView> m_loadFailView;
    std::shared_ptr<OVWaitingView> m_waitingView;
    std::shared_ptr<ui::Label> m_titleLabel;
};
