/*
 * Builds a plain page from two word-wrapped labels: the message text pinned near the top, and the
 * grey sub-text below it that moves down as the text grows, all under a title view sized to its
 * text. The appear and disappear callbacks save the status bar style, force the default style
 * while the page shows, and put the saved style back when it leaves. They reach the window through
 * statusBarWindow, so a view not yet in a window still gets the app's window. Every notification
 * handler passes to giveWay. If the page shows, giveWay pops to the root screen and reposts the
 * notification after a delay. If it does not, giveWay polls again until the page shows or has
 * left.
 */
#include "app/webpages/TextInfoViewController.h"

#include <algorithm>

#include "app/shell/AppDelegate.h"
#include "app/webpages/StatusBarWindow.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/Dispatch.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/gfx/Font.h"
#include "platform/ui/gfx/Image.h"

namespace {

constexpr double kTextSize = 18;

} // namespace

TextInfoViewController::TextInfoViewController()
{
    // With no extended edges, content starts below the navigation bar, so textLabel's top kMargin
    // is measured from the bar's bottom.
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}

TextInfoViewController::~TextInfoViewController() = default;

void TextInfoViewController::viewDidLoad()
{
    OrvelBaseViewController::viewDidLoad();
    // Always animates here, while viewWillAppear uses the caller's flag.
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, true);
    initElementView();
}

void TextInfoViewController::initElementView()
{
    addLeftBackBut();

    auto title = std::make_shared<ui::Label>();
    title->setBackgroundColor(ui::Color::clear());
    title->setText(kTitle);
    // As wide as the title needs: a 40-point label cut the four characters short.
    const double width = std::max(40.0, title->sizeThatFits(ui::Size(1000, 50)).width);
    title->setFrame(ui::Rect(160, 0, width, 50));
    navigationItem()->setTitleView(title);

    textLabel = std::make_shared<ui::Label>();
    textLabel->setBackgroundColor(ui::Color::clear());
    textLabel->setFont(ui::Font::system(kTextSize));
    textLabel->setTextAlignment(ui::TextAlignment::Left);
    textLabel->setTextColor(ui::Color::black());
    textLabel->setLineBreakMode(ui::LineBreakMode::WordWrap);
    // Zero lines lets the label take as many lines as the text needs, so its height follows the
    // text and subLabel's top follows that.
    textLabel->setNumberOfLines(0);
    // textString must be set through setMainText before the view loads; a later call changes only
    // the field, not the label.
    textLabel->setText(textString);
    view()->addSubview(textLabel);

    subLabel = std::make_shared<ui::Label>();
    subLabel->setBackgroundColor(ui::Color::clear());
    subLabel->setFont(ui::Font::system(kTextSize));
    subLabel->setTextAlignment(ui::TextAlignment::Right);
    subLabel->setTextColor(ui::Color(0.6, 0.6, 0.6, 1));
    subLabel->setLineBreakMode(ui::LineBreakMode::WordWrap);
    subLabel->setNumberOfLines(0);
    subLabel->setText(kSubText);
    view()->addSubview(subLabel);

    view()->setBackgroundColor(ui::Color::white());
    // Runs after both addSubview calls, since the constraints refer to the superview and to
    // textLabel's bottom anchor.
    layoutSubView();
}

void TextInfoViewController::layoutSubView()
{
    textLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        // Numeric edges are relative to the superview; right takes -kMargin so both sides keep the
        // same 15-point inset.
        make.top.equalTo(kMargin);
        make.left.equalTo(kMargin);
        make.right.equalTo(-kMargin);
    });
    subLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        // subLabel sits kMargin below textLabel's bottom, so with three lines of text it starts 15
        // points under the third line.
        make.top.equalTo(textLabel->bottomAnchor()).offset(kMargin);
        make.left.equalTo(kMargin);
        make.right.equalTo(-kMargin);
    });
}

void TextInfoViewController::viewWillAppear(bool animated)
{
    // The style found, before the base screen sets the default one.
    if (ui::Window* window = statusBarWindow(*view()))
        orgStyle = window->statusBarStyle();
    OrvelBaseViewController::viewWillAppear(animated);
    // The base screen sets the style only on a view already in a window.
    if (ui::Window* window = statusBarWindow(*view())) {
        window->setStatusBarStyle(ui::StatusBarStyle::Default);
        window->setStatusBarHidden(false);
    }
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}

void TextInfoViewController::viewDidAppear(bool animated)
{
    OrvelBaseViewController::viewDidAppear(animated);
    // Starts the page-view record once the page is on screen; viewWillDisappear closes it with
    // sendPageLogForOtherPage.
    OVLogsObject::beginShowPage("orvel_news");
}

void TextInfoViewController::viewWillDisappear(bool animated)
{
    OrvelBaseViewController::viewWillDisappear(animated);
    // If no window was found on appearing, orgStyle still holds its Default initial value and that
    // is what gets restored.
    if (ui::Window* window = statusBarWindow(*view()))
        window->setStatusBarStyle(orgStyle);
    OVLogsObject::sendPageLogForOtherPage();
}

void TextInfoViewController::backAction()
{
    // Set before popping so that a giveWay retry already scheduled stops at its m_left check.
    m_left = true;
    OrvelBaseViewController::backAction();
}

bool TextInfoViewController::handleRemotePushNoti(const base::Notification& notification)
{
    // Each handler hands the notification to giveWay and returns true, whichever path giveWay
    // takes.
    giveWay(notification);
    return true;
}

bool TextInfoViewController::launchAppFromH5(const base::Notification& notification)
{
    giveWay(notification);
    return true;
}

bool TextInfoViewController::handleSpotlightNoti(const base::Notification& notification)
{
    giveWay(notification);
    return true;
}

bool TextInfoViewController::handleLocalNoti(const base::Notification& notification)
{
    giveWay(notification);
    return true;
}

bool TextInfoViewController::handleAlarmClockPlay(const base::Notification& notification)
{
    giveWay(notification);
    return true;
}

void TextInfoViewController::giveWay(const base::Notification& notification)
{
    // Shown: mark the page as left, pop to root without animation, then repost after kRepostDelay,
    // one second.
    if (ViewControllerBase::isViewShow(*this)) {
        m_left = true;
        ViewControllerBase::popToRootViewController(*this, false, false);
        // The notification is captured by value and sendNoti is static, so the repost does not
        // need this page to still exist.
        base::dispatch::after(kRepostDelay, [notification] { sendNoti(notification); });
        return;
    }
    // Not shown: ask again shortly, while the page is still in its stack.
    if (m_left || !navigationController())
        return;
    // A weak reference, so a page released from its stack ends the 0.3-second polling instead of
    // being kept alive by the timer.
    std::weak_ptr<base::Object> weak = weak_from_this();
    base::dispatch::after(kRetryDelay, [weak, notification] {
        // weak_from_this yields a base::Object pointer, so a cast is needed to call giveWay again.
        if (auto self = std::dynamic_pointer_cast<TextInfoViewController>(weak.lock()))
            self->giveWay(notification);
    });
}

void TextInfoViewController::sendNoti(const base::Notification& notification)
{
    base::NotificationCenter::defaultCenter().post(notification);
}
