#pragma once

#include <memory>
#include <string>

#include "app/shell/OrvelBaseViewController.h"
#include "app/shell/RouterScreens.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui {
class Label;
}

// The page of a push message that carries only text: the text under a fixed title, with a
// grey line after it. It records its page view and gives way to a push message, a link or
// a search result that arrives while it shows. Portrait only.
class TextInfoViewController : public OrvelBaseViewController,
                               public TextInfoScreen,
                               public ViewControllerBase::EntryObserver {
public:
    TextInfoViewController();
    ~TextInfoViewController() override;

    void setMainText(const std::string& text) override { textString = text; }

    std::string textString;
    std::shared_ptr<ui::Label> textLabel;
    std::shared_ptr<ui::Label> subLabel;
    // The status bar style found when the page appeared, put back when it goes.
    ui::StatusBarStyle orgStyle = ui::StatusBarStyle::Default;

    // Pops the page with a reveal and records "back".
    void backAction() override;

    bool handleRemotePushNoti(const base::Notification& notification) override;
    bool launchAppFromH5(const base::Notification& notification) override;
    bool handleSpotlightNoti(const base::Notification& notification) override;
    bool handleLocalNoti(const base::Notification& notification);
    bool handleAlarmClockPlay(const base::Notification& notification);
    static void sendNoti(const base::Notification& notification);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    static constexpr const char* kTitle = "澜屿快讯";
    static constexpr const char* kSubText = "后续将提供更多独家报道";
    static constexpr double kMargin = 15;
    static constexpr double kRetryDelay = 0.3;
    static constexpr double kRepostDelay = 1.0;

private:
    void initElementView();
    void layoutSubView();
    void giveWay(const base::Notification& notification);

    bool m_left = false;
};
