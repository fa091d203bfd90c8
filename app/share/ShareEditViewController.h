#pragma once

#include <memory>
#include <string>

#include "app/stats/LogItem.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui
class ShareEditViewController;

// What the share editor reports to the panel that opened it.
class ShareEditViewControllerDelegate {
public:
    virtual ~ShareEditViewControllerDelegate() = default;
    virtual void shareEditViewControllerDidCancle(ShareEditViewController&) { }
    virtual void shareEditViewControllerDidShareSuccess(ShareEditViewController&) { }
    virtual void shareEditViewControllerDidShareFail(ShareEditViewController&) { }
    // A link into the app, a push message or a system-search result, a local notice or an
    // alarm-clock notice arrived while the editor showed.
    virtual void shareEditViewControllerDidReceiveH5Notification(ShareEditViewController&, const base::Notification&) {
    }
    virtual void shareEditViewControllerDidReceiveRemotePushNotification(ShareEditViewController&,
                                                                         const base::Notification&)
    {
    }
    virtual void shareEditViewControllerDidReceiveLocalNotification(ShareEditViewController&, const base::Notification&)
    {
    }
    virtual void shareEditViewControllerDidReceiveClockNotification(ShareEditViewController&, const base::Notification&)
    {
    }
};

// The Sina Weibo post editor: the prepared text to edit with a counter against the
// 140-character limit of a post, Sina Weibo as the one target (turning it on authorises
// the account, and signs the user in with it when nobody is), and "发布", one post at a
// time, through the sharing client. Portrait only. Main thread only.
class ShareEditViewController : public ui::ViewController,
                                public ui::TextViewDelegate,
                                public ui::GestureRecognizerDelegate {
public:
    ShareEditViewController();
    ~ShareEditViewController() override;

    static constexpr int kLimit = 140;
    // The link published in place of a too-short one.
    static constexpr const char* kDefaultShareUrl = "http://www.lanyu.tv/app/";
    static constexpr const char* kAuthScope = "follow_app_official_microblog";

    std::weak_ptr<ShareEditViewControllerDelegate> delegate;
    std::string shareContent;
    std::string shareURL;
    std::string shareMoreUrl;
    std::string shareImageUrl;
    LogItem shareVideo;
    std::string sharePlatform;
    std::string intelligentKeyWord;
    std::string intelligentTitle;
    std::string intelligentType;
    bool isSending = false;
    bool isPushEnter = false;
    bool isSinaSelect = false;

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::ImageView> noteImageView;
    std::shared_ptr<ui::View> textBgImageView;
    std::shared_ptr<ui::TextView> wbTextView;
    std::shared_ptr<ui::Label> wordCountLabel;
    std::shared_ptr<ui::Label> headerLabel;
    std::shared_ptr<ui::ImageView> sinaIcon;
    std::shared_ptr<ui::Label> sinaName;
    std::shared_ptr<ui::Button> sinaButton;
    std::shared_ptr<ui::Button> cancelButton;
    std::shared_ptr<ui::Button> sendButton;

    // ---- Actions ----
    void backButtonClick();
    void sendButtonClick();
    void shareItemPressed(long tag);
    void bgImageViewGestureHandle();
    void shareAuthorizedWith(long index, ui::ImageView& targetView);
    void shareAction(const std::vector<int>& platforms, const std::string& text, const std::string& url);
    void shareCompleteWithPlatformType(int network, bool success);

    // ---- Notices handed to the delegate ----
    void launchAppFromH5(const base::Notification& notification);
    void handleRemotePushNoti(const base::Notification& notification);
    void handleSpotlightNoti(const base::Notification& notification);
    void handleLocalNoti(const base::Notification& notification);
    void handleAlarmClockPlay(const base::Notification& notification);

    // ---- Text input ----
    bool textViewShouldChangeText(ui::TextView& textView, ui::TextRange range, const std::string& replacement) override;
    void textViewDidChange(ui::TextView& textView) override;
    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotate() const override { return false; }
    unsigned supportedInterfaceOrientations() const override;

private:
    std::shared_ptr<ui::Button> navButtonWith(int kind);
    void updateNewViewConstraints();
    void setAuthPageStyle();
    void showAlert(const std::string& message);
    void observeNotices(bool on);
    std::weak_ptr<ShareEditViewController> weakSelf();
    bool m_observing = false;
};
