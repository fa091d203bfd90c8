/*
 * Builds and drives the share editor: loadView lays out the text box, the counter and the single
 * Sina Weibo target, filling the text from shareContent. viewWillAppear and viewWillDisappear
 * paint and restore the navigation and status bars and switch the notice observers on and off. A
 * post runs sendButtonClick, which checks network, length and target, then shareAction, whose
 * sharing-client callback hops to the main thread and ends in shareCompleteWithPlatformType plus a
 * delegate call. isSending blocks a second post until that callback reports a state other than
 * Begin. Callbacks capture weak references, so a closed editor ignores late results.
 */
#include "app/share/ShareEditViewController.h"

#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/share/ShareLoginCenter.h"
#include "app/share/ShareManager.h"
#include "app/share/ShareStyle.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Json.h"
#include "platform/base/Settings.h"
#include "platform/base/Strings.h"
#include "platform/services/SharingClient.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "platform/ui/gfx/Image.h"

namespace {

namespace sp = services::platform;
using ShareStyle::rgb;

// Shown both when turning the target on offline and when posting offline.
constexpr const char* kNoNetwork = "网络未连接，请检查网络设置";
// Action-log events sent on every target tap and every send tap, before any check.
constexpr ActionLogEventType kTargetEvent = 171;
constexpr ActionLogEventType kSendEvent = 172;

ui::Font avenir(double size)
{
    return ui::Font::named("AvenirNext-Medium", size);
}

// Built once on first use and shared by every caller.
const ui::Color& systemRed()
{
    static const ui::Color red = ui::Color::rgba255(255, 59, 48);
    return red;
}

} // namespace

ShareEditViewController::ShareEditViewController()
{
    setEdgesForExtendedLayout(0);
}

ShareEditViewController::~ShareEditViewController()
{
    // Unregisters the observers if m_observing is still set; with it clear this does nothing.
    observeNotices(false);
}

std::weak_ptr<ShareEditViewController> ShareEditViewController::weakSelf()
{
    // Callbacks and button targets hold this weak form so they never keep the editor alive; each
    // locks it and does nothing once the editor is gone.
    return self<ShareEditViewController>();
}

unsigned ShareEditViewController::supportedInterfaceOrientations() const
{
    return ui::InterfaceOrientationMaskPortrait;
}

// ---- Building ----

void ShareEditViewController::loadView()
{
    // The 320 × 480 frame is only a starting size; the views inside are placed by constraints
    // against the root.
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 480));
    setView(root);
    root->setBackgroundColor(rgb(247, 246, 245));
    auto weak = weakSelf();
    // A tap anywhere on the background dismisses the keyboard; the editor is also the recognizer's
    // delegate, so gestureRecognizerShouldReceiveTouch can keep taps on buttons out of it.
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget([weak](ui::GestureRecognizer&) {
        if (auto editor = weak.lock())
            editor->bgImageViewGestureHandle();
    });
    tap->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(self<ShareEditViewController>()));
    root->addGestureRecognizer(tap);

    // Three-times screens get a 0.4 border and a 13.5-point text font; the others get 0.5 and
    // 12.5.
    const bool threeTimes = ShareStyle::isThreeTimes();
    titleLabel = std::make_shared<ui::Label>();
    titleLabel->setText("  来段分享感言吧");
    titleLabel->setTextColor(ui::Color::white());
    titleLabel->setFont(avenir(13));
    titleLabel->setTextAlignment(ui::TextAlignment::Left);
    titleLabel->setBackgroundColor(rgb(102, 191, 237));
    root->addSubview(titleLabel);

    noteImageView = std::make_shared<ui::ImageView>();
    noteImageView->setImage(ui::Image::named("feedback_note"));
    root->addSubview(noteImageView);

    textBgImageView = std::make_shared<ui::View>();
    textBgImageView->setBackgroundColor(rgb(251, 251, 251));
    textBgImageView->setBorderColor(rgb(212, 212, 212));
    textBgImageView->setBorderWidth(threeTimes ? 0.4 : 0.5);
    root->addSubview(textBgImageView);

    wbTextView = std::make_shared<ui::TextView>();
    wbTextView->setTextColor(rgb(180, 180, 180));
    wbTextView->setFont(avenir(threeTimes ? 13.5 : 12.5));
    wbTextView->setBackgroundColor(ui::Color::clear());
    wbTextView->setReturnKeyType(ui::ReturnKeyType::Done);
    wbTextView->setDelegate(std::static_pointer_cast<ui::TextViewDelegate>(self<ShareEditViewController>()));
    // Filled from shareContent when the view is built, so shareContent has to be set before the
    // view loads; later changes to it are not shown.
    wbTextView->setText(shareContent);
    root->addSubview(wbTextView);

    wordCountLabel = std::make_shared<ui::Label>();
    wordCountLabel->setTextColor(rgb(180, 180, 180));
    wordCountLabel->setTextAlignment(ui::TextAlignment::Right);
    wordCountLabel->setFont(avenir(10));
    wordCountLabel->setBackgroundColor(ui::Color::clear());
    // Starts as the remaining count: a shareContent that counts 40 shows 100.
    wordCountLabel->setText(std::to_string(kLimit - GeneralUtils::shareCountWord(shareContent)));
    root->addSubview(wordCountLabel);

    headerLabel = std::make_shared<ui::Label>();
    headerLabel->setText("分享到:");
    headerLabel->setTextColor(rgb(123, 123, 123));
    headerLabel->setFont(avenir(15));
    headerLabel->setBackgroundColor(ui::Color::clear());
    root->addSubview(headerLabel);

    // The target row: Sina Weibo alone, on when the client already holds its authorisation.
    isSinaSelect = services::SharingClient::shared().hasAuthorized(sp::SinaWeibo);
    sinaIcon = std::make_shared<ui::ImageView>();
    sinaIcon->setImage(ui::Image::named("sinawb"));
    // The icon accepts touches because the tag-0 button that toggles the target sits inside it.
    sinaIcon->setUserInteractionEnabled(true);
    sinaIcon->setAlpha(isSinaSelect ? 1 : 0.3);
    root->addSubview(sinaIcon);
    sinaName = std::make_shared<ui::Label>();
    sinaName->setText("新浪微博");
    sinaName->setTextColor(rgb(88, 88, 88));
    sinaName->setFont(avenir(11));
    sinaName->setTextAlignment(ui::TextAlignment::Center);
    root->addSubview(sinaName);
    sinaButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    // Tag 0 is the only index shareAuthorizedWith acts on.
    sinaButton->setTag(0);
    sinaButton->addTarget(
        [weak](ui::Control& sender) {
            if (auto editor = weak.lock())
                editor->shareItemPressed(sender.tag());
        },
        ui::ControlEventTouchUpInside);
    sinaIcon->addSubview(sinaButton);

    // Runs last, since the constraints refer to the root and to every view created above.
    updateNewViewConstraints();
}

void ShareEditViewController::updateNewViewConstraints()
{
    auto root = view();
    titleLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*root).offset(12);
        make.top.equalTo(*root).offset(16);
        make.width.equalTo(100);
        make.height.equalTo(20);
    });
    noteImageView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(titleLabel->rightAnchor());
        make.top.equalTo(*root).offset(16);
        make.width.equalTo(19);
        make.height.equalTo(20);
    });
    textBgImageView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(titleLabel->bottomAnchor());
        make.left.equalTo(*root).offset(12);
        make.right.equalTo(*root).offset(-12);
        make.height.equalTo(116);
    });
    wbTextView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(textBgImageView->topAnchor());
        make.left.equalTo(textBgImageView->leftAnchor());
        make.right.equalTo(textBgImageView->rightAnchor());
        make.height.equalTo(100);
    });
    // The counter sits in the text box's lower margin: the box spans 36 to 152 (16 plus the
    // 20-point title, then 116), the text view ends at 136, and the label covers 137 to 147.
    wordCountLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(*root).offset(137);
        make.right.equalTo(*root).offset(-17);
        make.width.equalTo(100);
        make.height.equalTo(10);
    });
    headerLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*root).offset(12);
        make.top.equalTo(textBgImageView->bottomAnchor()).offset(26);
    });
    sinaIcon->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*root).offset(12);
        make.top.equalTo(headerLabel->bottomAnchor()).offset(15);
        make.width.equalTo(47);
        make.height.equalTo(47);
    });
    sinaName->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*root).offset(12);
        make.top.equalTo(sinaIcon->bottomAnchor()).offset(5);
        make.width.equalTo(47);
        make.height.equalTo(12);
    });
    // The button fills the icon, so the whole icon is the tap area.
    sinaButton->makeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(*sinaIcon); });
}

// kind 1 makes the send button and any other value makes cancel; both share one background image
// and a dimmed white title when highlighted.
std::shared_ptr<ui::Button> ShareEditViewController::navButtonWith(int kind)
{
    auto button = std::make_shared<ui::Button>(ui::Rect(0, 0, 40, 20), ui::ButtonType::Custom);
    button->setBackgroundImage(ui::Image::named("shareedit_barItemIcon"));
    button->setExclusiveTouch(true);
    button->setContentVerticalAlignment(ui::ControlContentVerticalAlignment::Fill);
    button->setTitle(std::string(kind == 1 ? "发布" : "取消"));
    button->setTitleColor(ui::Color::white());
    button->setTitleColor(ui::Color::white(0.67), ui::ControlStateHighlighted);
    button->titleLabel()->setFont(ui::Font::system(12));
    auto weak = weakSelf();
    button->addTarget(
        [weak, kind](ui::Control&) {
            auto editor = weak.lock();
            if (!editor)
                return;
            if (kind == 1)
                editor->sendButtonClick();
            else
                editor->backButtonClick();
        },
        ui::ControlEventTouchUpInside);
    return button;
}

void ShareEditViewController::viewDidLoad()
{
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false);
    auto title = std::make_shared<ui::Label>(ui::Rect(0, 0, 40, 50));
    title->setText("分享");
    title->setTextColor(ui::Color::white());
    title->setFont(ui::Font::system(18));
    title->setBackgroundColor(ui::Color::clear());
    auto item = navigationItem();
    item->setTitleView(title);
    cancelButton = navButtonWith(0);
    sendButton = navButtonWith(1);
    item->setHidesBackButton(true);
    item->setLeftBarButtonItems({ui::BarButtonItem::fixedSpace(-6), ui::BarButtonItem::withCustomView(cancelButton)});
    item->setRightBarButtonItems({ui::BarButtonItem::fixedSpace(-6), ui::BarButtonItem::withCustomView(sendButton)});
}

void ShareEditViewController::viewWillAppear(bool)
{
    if (auto nav = navigationController()) {
        nav->setNavigationBarHidden(false);
        // The red bar matches the colours setAuthPageStyle gives the authorisation page;
        // viewWillDisappear puts back a light bar and light status bar content.
        nav->navigationBar()->setBarTintColor(rgb(245, 67, 67));
    }
    if (auto window = view()->window()) {
        window->setStatusBarHidden(false);
        window->setStatusBarStyle(ui::StatusBarStyle::Default);
    }
    // Paired with the removal in viewWillDisappear, so notices reach the panel only while the
    // editor is on screen.
    observeNotices(true);
}

void ShareEditViewController::viewDidAppear(bool)
{
    // Page logging starts here and is closed by sendPageLogForOtherPage in viewWillDisappear.
    OVLogsObject::beginShowPage("sina_share");
}

void ShareEditViewController::viewWillDisappear(bool)
{
    observeNotices(false);
    if (auto window = view()->window())
        window->setStatusBarStyle(ui::StatusBarStyle::LightContent);
    if (auto nav = navigationController())
        nav->navigationBar()->setBarTintColor(rgb(249, 249, 249));
    OVLogsObject::sendPageLogForOtherPage();
}

// While shown, push messages, links into the app and search results go to the panel,
// which closes the editor and hands them on to the screen below.
void ShareEditViewController::observeNotices(bool on)
{
    auto& center = base::NotificationCenter::defaultCenter();
    // Existing registrations are always dropped first, so calling with true twice never registers
    // a handler twice, and false does nothing when nothing is registered.
    if (m_observing) {
        center.removeObserver(this, ViewControllerBase::kPushNotification);
        center.removeObserver(this, ViewControllerBase::kSpotlightNotification);
        center.removeObserver(this, ViewControllerBase::kLaunchAppFromURLNotification);
        m_observing = false;
    }
    if (!on)
        return;
    auto weak = weakSelf();
    center.addObserver(this, ViewControllerBase::kPushNotification, nullptr, [weak](const base::Notification& n) {
        if (auto editor = weak.lock())
            editor->handleRemotePushNoti(n);
    });
    // Search results take the same delegate path as push messages, through handleSpotlightNoti.
    center.addObserver(this, ViewControllerBase::kSpotlightNotification, nullptr, [weak](const base::Notification& n) {
        if (auto editor = weak.lock())
            editor->handleSpotlightNoti(n);
    });
    center.addObserver(this, ViewControllerBase::kLaunchAppFromURLNotification, nullptr,
                       [weak](const base::Notification& n) {
                           if (auto editor = weak.lock())
                               editor->launchAppFromH5(n);
                       });
    m_observing = true;
}

// ---- Text input ----

bool ShareEditViewController::textViewShouldChangeText(ui::TextView& textView, ui::TextRange, const std::string& text)
{
    // Only a replacement that is exactly one newline, as the Done key sends, is refused and
    // dismisses the keyboard; pasted text that contains newlines still goes in.
    if (text == "\n") {
        textView.resignFirstResponder();
        return false;
    }
    return true;
}

void ShareEditViewController::textViewDidChange(ui::TextView& textView)
{
    // Counted with GeneralUtils::shareCountWord, the same measure sendButtonClick checks: a count
    // of 150 shows '已超过10个字' in red, and 140 shows '0' in grey.
    const int n = GeneralUtils::shareCountWord(textView.text());
    if (n <= kLimit) {
        wordCountLabel->setText(std::to_string(kLimit - n));
        wordCountLabel->setTextColor(rgb(175, 175, 175));
    } else {
        wordCountLabel->setText("已超过" + std::to_string(n - kLimit) + "个字");
        wordCountLabel->setTextColor(systemRed());
    }
}

bool ShareEditViewController::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch)
{
    auto touched = touch.view();
    // Touches that land on a button are refused, so tapping the Sina button does not also end
    // editing.
    return !(touched && dynamic_cast<ui::Button*>(touched.get()));
}

void ShareEditViewController::bgImageViewGestureHandle()
{
    if (wbTextView)
        wbTextView->resignFirstResponder();
}

// ---- The target ----

void ShareEditViewController::shareItemPressed(long tag)
{
    // Logged for each tap, whether or not the target changes.
    OVLogsObject::sendActionLogEventType(kTargetEvent);
    if (sinaIcon)
        shareAuthorizedWith(tag, *sinaIcon);
}

void ShareEditViewController::setAuthPageStyle()
{
    services::AuthPageStyle style;
    style.barRed = 245;
    style.barGreen = 67;
    style.barBlue = 67;
    style.title = "新浪微博";
    style.titleRed = style.titleGreen = style.titleBlue = 255;
    style.portrait = true;
    style.landscape = false;
    services::SharingClient::shared().setAuthPageStyle(style);
}

// Toggle rules for index 0 only: on turns off at once with no network check; off needs network,
// then turns on directly if the account is already authorised, and otherwise asks the sharing
// client to authorise with kAuthScope.
void ShareEditViewController::shareAuthorizedWith(long index, ui::ImageView& targetView)
{
    if (index != 0)
        return;
    if (isSinaSelect) {
        isSinaSelect = false;
        targetView.setAlpha(0.3);
        return;
    }
    if (!DeviceInfo::isNetWorkAvaliable()) {
        ui::TopMessage::show(kNoNetwork);
        return;
    }
    auto& client = services::SharingClient::shared();
    if (client.hasAuthorized(sp::SinaWeibo)) {
        isSinaSelect = true;
        targetView.setAlpha(1);
        return;
    }
    setAuthPageStyle();
    base::Value settings = base::Value::object();
    settings["scopes"] = base::Value::array({kAuthScope});
    auto weak = weakSelf();
    // The icon is held weakly so a late authorisation result keeps neither it nor the editor
    // alive.
    std::weak_ptr<ui::ImageView> icon = targetView.self<ui::ImageView>();
    client.authorize(sp::SinaWeibo, settings,
                     [weak, icon](services::ShareState state, const std::optional<services::SocialUser>& user,
                                  const std::optional<services::ShareError>&) {
                         // The result is moved onto the main thread before the editor or the icon
                         // is touched.
                         base::dispatch::onMain([weak, icon, state, user] {
                             auto editor = weak.lock();
                             if (!editor)
                                 return;
                             if (state == services::ShareState::Fail) {
                                 ui::TopMessage::show("亲,新浪微博授权失败!");
                                 return;
                             }
                             // States other than Fail and Success are ignored, leaving the target
                             // off.
                             if (state != services::ShareState::Success)
                                 return;
                             // Nobody signed in: the Weibo account signs the user in.
                             if (user && base::Settings::standard().getString("uname").empty())
                                 if (auto center = ShareLoginCenter::installed())
                                     center->thirdPartyValidationWithUserInfo(*user, sp::SinaWeibo);
                             // Only after a successful authorisation does the target turn on and
                             // the icon become fully opaque.
                             editor->isSinaSelect = true;
                             if (auto view = icon.lock())
                                 view->setAlpha(1);
                         });
                     });
}

// ---- Posting ----

void ShareEditViewController::showAlert(const std::string& message)
{
    // A single-button alert with an empty title.
    ui::AlertView::make("", message, {}, std::string("我知道了"))->show();
}

void ShareEditViewController::sendButtonClick()
{
    // Logged before the isSending guard, so taps during a post are counted too.
    OVLogsObject::sendActionLogEventType(kSendEvent);
    if (isSending)
        return;
    // A checkNetworkAvailable result of nothing counts as reachable here; only the exact value
    // 'NotReachable' stops the post.
    if (DeviceInfo::checkNetworkAvailable().value_or("") == "NotReachable") {
        ui::TopMessage::show(kNoNetwork);
        return;
    }
    // With no plain address there is nothing to post, and this returns without a message.
    if (shareURL.empty())
        return;
    std::string text = base::trim(wbTextView ? wbTextView->text() : shareContent);
    const int length = GeneralUtils::shareCountWord(text);
    // Trimmed text that counts 0, or more than kLimit, is refused with an alert naming which.
    if (length > kLimit || length < 1) {
        showAlert(length == 0 ? "亲，请输入内容后再分享" : "亲，分享内容不能超过140个字！");
        return;
    }
    if (!isSinaSelect) {
        showAlert("亲，您未选择分享平台，请至少选择一个后再提交！");
        return;
    }
    ui::TopMessage::show("正在发布");
    // From here until the sharing callback reports a state other than Begin, further taps return
    // at the guard above.
    isSending = true;
    // When the decorated link is longer than 5 UTF-16 units, each occurrence of the plain address
    // in the text is swapped for it; shareURL is non-empty here because of the check above.
    if (base::utf16Length(shareMoreUrl) > 5)
        text = base::replaceAll(text, shareURL, shareMoreUrl);
    shareAction({sp::SinaWeibo}, text, shareMoreUrl);
}

void ShareEditViewController::shareAction(const std::vector<int>& platforms, const std::string& text,
                                          const std::string& /*url*/)
{
    // A decorated link under 5 UTF-16 units is replaced by kDefaultShareUrl; the text passed in is
    // not changed by this.
    if (base::utf16Length(shareMoreUrl) < 5)
        shareMoreUrl = kDefaultShareUrl;
    auto& client = services::SharingClient::shared();
    std::optional<services::ShareImage> image;
    // The image address is rewritten with changeURLRequestHead and stored back into shareImageUrl
    // before the client loads it; with no address the post carries no image.
    if (!shareImageUrl.empty()) {
        shareImageUrl = GeneralUtils::changeURLRequestHead(false, shareImageUrl);
        image = client.imageWithUrl(shareImageUrl);
    }
    auto params = ShareManager::setSinaWiboShareParams("", text, image, "", 4);
    // The authorisation page style is set again before posting, as in shareAuthorizedWith.
    setAuthPageStyle();
    auto weak = weakSelf();
    client.shareOneStep(platforms, params,
                        [weak](int network, services::ShareState state, const base::Value&, const base::Value&,
                               const std::optional<services::ShareError>&) {
                            base::dispatch::onMain([weak, network, state] {
                                auto editor = weak.lock();
                                // Begin only marks the start: it changes nothing and keeps
                                // isSending set.
                                if (!editor || state == services::ShareState::Begin)
                                    return;
                                // A vanished delegate only skips the report; the record is still
                                // sent and isSending cleared.
                                auto owner = editor->delegate.lock();
                                if (state == services::ShareState::Success) {
                                    editor->shareCompleteWithPlatformType(network, true);
                                    if (owner)
                                        owner->shareEditViewControllerDidShareSuccess(*editor);
                                } else if (state == services::ShareState::Fail) {
                                    editor->shareCompleteWithPlatformType(network, false);
                                    if (owner)
                                        owner->shareEditViewControllerDidShareFail(*editor);
                                } else {
                                    // Cancelled on the network's side: the post is over and
                                    // "发布" works again.
                                    editor->isSending = false;
                                }
                            });
                        });
}

void ShareEditViewController::shareCompleteWithPlatformType(int network, bool success)
{
    // Clears the send guard, then sends the share record; only the SinaWeibo network gets the name
    // weibo, and any other gets an empty name.
    isSending = false;
    ShareManager::sendShareRecord(network == sp::SinaWeibo ? "weibo" : "", success, shareVideo, intelligentKeyWord,
                                  intelligentTitle, intelligentType);
}

void ShareEditViewController::backButtonClick()
{
    // keep holds the editor alive while the delegate runs, in case the delegate drops the last
    // reference to it.
    auto keep = self<ShareEditViewController>();
    if (auto owner = delegate.lock())
        owner->shareEditViewControllerDidCancle(*this);
    // A cancel is recorded as a failed share on sharePlatform with an empty keyword, title and
    // type.
    ShareManager::sendShareRecord(sharePlatform, false, shareVideo, "", "", "");
}

// ---- Notices ----

void ShareEditViewController::launchAppFromH5(const base::Notification& notification)
{
    auto keep = self<ShareEditViewController>();
    if (auto owner = delegate.lock())
        owner->shareEditViewControllerDidReceiveH5Notification(*this, notification);
}

void ShareEditViewController::handleRemotePushNoti(const base::Notification& notification)
{
    auto keep = self<ShareEditViewController>();
    if (auto owner = delegate.lock())
        owner->shareEditViewControllerDidReceiveRemotePushNotification(*this, notification);
}

void ShareEditViewController::handleSpotlightNoti(const base::Notification& notification)
{
    handleRemotePushNoti(notification);
}

void ShareEditViewController::handleLocalNoti(const base::Notification& notification)
{
    // Same keep-alive as backButtonClick; the notice goes to the delegate unchanged.
    auto keep = self<ShareEditViewController>();
    if (auto owner = delegate.lock())
        owner->shareEditViewControllerDidReceiveLocalNotification(*this, notification);
}

void ShareEditViewController::handleAlarmClockPlay(const base::Notification& notification)
{
    // Same keep-alive as backButtonClick; the alarm-clock notice goes to the delegate unchanged.
    auto keep = self<ShareEditViewController>();
    if (auto owner = delegate.lock())
        owner->shareEditViewControllerDidReceiveClockNotification(*this, notification);
}
