/*
 * Runs the launch screen from the placeholder picture to the hand-over to the tab root.
 * viewDidLoad lays out the placeholder and the clipped ad area, then takes one of three paths:
 * offline ends at once, no usable stored ad ends after a second, and otherwise the ad's picture is
 * fetched, dropped in, and the skip countdown starts. The countdown's end and the timed endings
 * call removeADView, which shows the welcome pages when due or else calls enterHomePage.
 * enterHomePage and a tap on an ad with a web address call coverNewRoot, which sets m_handedOver
 * so later callbacks return early. Deferred callbacks hold weak pointers, while each fade's
 * completion holds a strong one so the screen outlives its fade.
 */
#include "app/shell/ADLaunchViewController.h"

#include <algorithm>

#include "app/api/CommonNetwork.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/model/ADCount.h"
#include "app/model/ADServiceImpress.h"
#include "app/model/LaunchADInfo.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/ScreenSides.h"
#include "app/shell/DealCrashViewController.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/shell/ViewControllerBase.h"
#include "app/shell/WelcomeViewController.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Settings.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "platform/ui/gfx/Image.h"

namespace {

// Size, font and corner radius of the ad's source tag in points; width and height also place the
// tag in the ad area's bottom right corner.
struct TagLook {
    double width, height, font, radius;
};
TagLook tagLook()
{
    return isLargeScreenMode() ? TagLook{39, 20, 13, 3} : TagLook{35, 18, 12, 2.5};
}

// Size of the skip countdown control; half its height becomes the corner radius, which gives it
// round ends.
ui::Size skipButtonSize()
{
    return isLargeScreenMode() ? ui::Size{76, 98.0 / 3} : ui::Size{69, 29.5};
}

// The ad picture starts this far above the ad area and springs down to y 0 once its picture is
// shown.
constexpr double kDropDistance = 200;
// Download limit set on ImageLoader while the launch picture loads; coverNewRoot puts back
// kNormalImageTimeout.
constexpr double kLaunchImageTimeout = 3.0;
constexpr double kNormalImageTimeout = 15.0;
// Length of each fade-out, and also the delay before a pending open-URL link is posted, so the
// link lands after the fade.
constexpr double kFade = 0.5;
// Event codes logged for a tap on the ad and for the skip button.
constexpr ActionLogEventType kLaunchAdTapped = 185;
constexpr ActionLogEventType kLaunchAdSkipped = 186;

// Does nothing while the app delegate has no window.
void setStatusBarHidden(bool hidden)
{
    if (auto window = AppDelegate::shared()->window)
        window->setStatusBarHidden(hidden);
}

} // namespace

// The constructor is private, so every screen is owned by a shared_ptr from here on, which the
// getters and callbacks rely on for shared_from_this and weak_from_this.
std::shared_ptr<ADLaunchViewController> ADLaunchViewController::initWithADURL(const std::string&, long time,
                                                                              std::shared_ptr<ui::Image> placeholder)
{
    std::shared_ptr<ADLaunchViewController> screen(new ADLaunchViewController());
    screen->adTime = time;
    screen->placeholderImage = std::move(placeholder);
    // Runs before viewDidLoad picks an ad with selectSameLevel.
    LaunchADInfo::deleteOverdueLanunchADInfo();
    return screen;
}

// Detaches and cancels the countdown and clears the welcome scroll view's delegate, so neither
// calls back into this object once it is gone.
ADLaunchViewController::~ADLaunchViewController()
{
    if (m_countdownLable) {
        m_countdownLable->delegate.reset();
        m_countdownLable->cancelCountdown();
    }
    if (m_welcomeView && m_welcomeView->scrollview())
        m_welcomeView->scrollview()->setDelegate({});
}

void ADLaunchViewController::install()
{
    // Seconds are truncated to whole seconds here, so 5.9 becomes a countdown of 5.
    AppDelegate::setLaunchScreenMaker(
        [](const std::string& adUrl, double seconds, std::shared_ptr<ui::Image> placeholder) {
            return std::static_pointer_cast<ui::ViewController>(
                initWithADURL(adUrl, static_cast<long>(seconds), std::move(placeholder)));
        });
    AppDelegate::setCrashScreenMaker([] {
        auto crash = DealCrashViewController::make();
        crash->delegate = AppDelegate::shared();
        return std::static_pointer_cast<ui::ViewController>(crash);
    });
}

// The first matching check wins: iPad or 640x960 gives 355, then 1242x2208 gives 583, then
// 750x1334 or 1125x2001 gives 516, and any other screen 445.
double ADLaunchViewController::adAreaHeight()
{
    const ui::Screen& screen = ui::Screen::main();
    if (DeviceInfo::currentDeviceIsIPad() || screen.hasPixelMode("640x960"))
        return 355;
    if (screen.hasPixelMode("1242x2208"))
        return 583;
    if (screen.hasPixelMode("750x1334") || screen.hasPixelMode("1125x2001"))
        return 516;
    return 445;
}

bool ADLaunchViewController::welcomeDue()
{
    // The key carries the current software version, so each version reads its own key and its own
    // stored value.
    const std::string key = "bFirstLogin" + DeviceInfo::GetCurSoftVersion();
    return base::Settings::standard().getInt(key) != 1 && AppDelegate::shared()->isShowWelcomeView;
}

// Any other source, including 0 and negative values, gives an empty tag, which adImageLoaded keeps
// hidden.
std::string ADLaunchViewController::tagText(long advertSource)
{
    if (advertSource == 1)
        return "广告";
    if (advertSource == 2)
        return "推广";
    return "";
}

// ---- Views ----

std::shared_ptr<ui::ImageView> ADLaunchViewController::bgImageView()
{
    // Each view getter creates its view on the first call and returns that same view afterwards.
    if (!m_bgImageView)
        m_bgImageView = std::make_shared<ui::ImageView>();
    return m_bgImageView;
}

std::shared_ptr<ui::View> ADLaunchViewController::gravityView()
{
    if (!m_gravityView) {
        // Clips to the ad area, so the part of the ad picture placed above it stays out of sight
        // until it drops in.
        m_gravityView = std::make_shared<ui::View>(ui::Rect(0, 0, ScreenSides::main().shorter, adAreaHeight()));
        m_gravityView->setBackgroundColor(ui::Color::clear());
        m_gravityView->setClipsToBounds(true);
    }
    return m_gravityView;
}

std::shared_ptr<ui::ImageView> ADLaunchViewController::adImageView()
{
    if (!m_adImageView) {
        // Starts 200 points up, so only its lower part lies inside the clip, and it shows nothing
        // until adImageLoaded gives it a picture.
        m_adImageView =
            std::make_shared<ui::ImageView>(ui::Rect(0, -kDropDistance, ScreenSides::main().shorter, adAreaHeight()));
        m_adImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
        m_adImageView->setClipsToBounds(true);
        m_adImageView->setUserInteractionEnabled(true);
        auto tap = std::make_shared<ui::TapGestureRecognizer>();
        std::weak_ptr<base::Object> weak = weak_from_this();
        tap->addTarget([weak](ui::GestureRecognizer&) {
            // weak_from_this yields a base::Object pointer, so the cast is needed; a screen
            // already released ignores the tap.
            if (auto self = std::dynamic_pointer_cast<ADLaunchViewController>(weak.lock()))
                self->imageTapAction();
        });
        m_adImageView->addGestureRecognizer(tap);
    }
    return m_adImageView;
}

std::shared_ptr<ui::Label> ADLaunchViewController::lableView()
{
    if (!m_lableView) {
        const TagLook look = tagLook();
        // Inset 10 points from the area's right and bottom edges; on a 375-point-wide screen in
        // normal mode the tag sits at x 375-10-35 = 330 and y 445-10-18 = 417.
        m_lableView = std::make_shared<ui::Label>(ui::Rect(ScreenSides::main().shorter - 10 - look.width,
                                                           adAreaHeight() - 10 - look.height, look.width, look.height));
        // Stays hidden until the drop animation ends, and then stays hidden if its text is empty.
        m_lableView->setHidden(true);
        m_lableView->setTextAlignment(ui::TextAlignment::Center);
        m_lableView->setTextColor(ui::Color::white());
        m_lableView->setBackgroundColor(ui::Color::black().withAlpha(0.6));
        m_lableView->setFont(GeneralUtils::getSystemFontWith(look.font, false));
        m_lableView->setCornerRadius(look.radius);
        m_lableView->setClipsToBounds(true);
    }
    return m_lableView;
}

std::shared_ptr<UICountdownLable> ADLaunchViewController::countdownLable()
{
    if (!m_countdownLable) {
        const ui::Size size = skipButtonSize();
        m_countdownLable = UICountdownLable::initUICountdownLable();
        m_countdownLable->setFrame(
            ui::Rect(ScreenSides::main().shorter - size.width - 10, 10, size.width, size.height));
        m_countdownLable->setCornerRadius(size.height / 2);
        m_countdownLable->setHidden(true);
        m_countdownLable->delegate = std::dynamic_pointer_cast<UICountdownLableDelegate>(shared_from_this());
        // The title and overlay use only adTime % 100, so 105 shows 5, while the countdown itself
        // starts from the full adTime.
        m_countdownLable->setAttributedTitle(UICountdownLable::countdownTitle(adTime % 100), ui::ControlStateNormal);
        m_countdownLable->setOverlayText(adTime % 100);
        std::weak_ptr<base::Object> weak = weak_from_this();
        // Touching the countdown control acts as the skip button.
        m_countdownLable->addTarget(
            [weak](ui::Control&) {
                if (auto self = std::dynamic_pointer_cast<ADLaunchViewController>(weak.lock()))
                    self->jumpADView();
            },
            ui::ControlEventTouchUpInside);
    }
    return m_countdownLable;
}

// ---- Appearance ----

unsigned ADLaunchViewController::supportedInterfaceOrientations() const
{
    return ui::InterfaceOrientationMaskPortrait;
}

void ADLaunchViewController::viewWillAppear(bool)
{
    // Page timing for the launch screen starts here; the ending paths close it with
    // sendPageLogForOtherPage.
    ViewControllerBase::setIsViewShow(*this, true);
    setStatusBarHidden(true);
    OVLogsObject::beginShowPage("launchAD");
}

void ADLaunchViewController::viewWillDisappear(bool)
{
    ViewControllerBase::setIsViewShow(*this, false);
}

// ---- The ad ----

void ADLaunchViewController::viewDidLoad()
{
    const ScreenSides sides = ScreenSides::main();
    // The frame is always portrait-shaped, shorter side by longer side, which matches the
    // portrait-only orientation mask.
    view()->setFrame(ui::Rect(0, 0, sides.shorter, sides.longer));
    bgImageView()->setFrame(view()->frame());
    bgImageView()->setImage(placeholderImage);
    view()->addSubview(bgImageView());
    view()->addSubview(gravityView());
    gravityView()->addSubview(adImageView());
    gravityView()->addSubview(lableView());

    if (!DeviceInfo::isNetWorkAvaliable()) {
        OVLogsObject::sendPageLogForOtherPage();
        // Once the view has been put in place: the hand-over moves it onto the tab root.
        std::weak_ptr<base::Object> weak = weak_from_this();
        // A screen released before the block runs does nothing.
        base::dispatch::main([weak] {
            if (auto self = std::dynamic_pointer_cast<ADLaunchViewController>(weak.lock()))
                self->removeADView();
        });
        return;
    }
    // Added before the ad checks but still hidden, so on the no-ad path it never shows.
    view()->addSubview(countdownLable());
    adInfo = LaunchADInfo::selectSameLevel();
    // No ad, an ad without a picture address, or the review state: nothing is shown, and the
    // screen ends after one second.
    if (!adInfo || adInfo->image().empty() || AppDelegate::shared()->isRealInReview) {
        adImageView()->setImage(nullptr);
        endAfter(1.0);
        return;
    }
    if (adInfo->advert_source() >= 1)
        lableView()->setText(tagText(adInfo->advert_source()));

    ui::ImageLoader::setDownloadTimeout(kLaunchImageTimeout);
    std::weak_ptr<base::Object> weak = weak_from_this();
    // The launch pictures' own cache first: the stored ads' pictures were fetched into it.
    m_loadingAd = true;
    // m_imageLoad keeps the running load alive; the callback clears it and m_loadingAd before
    // anything else.
    m_imageLoad = ui::ImageLoader::shared().load(
        adInfo->image(),
        [weak](std::shared_ptr<ui::Image> image, const std::optional<net::Error>& error, bool) {
            auto self = std::dynamic_pointer_cast<ADLaunchViewController>(weak.lock());
            if (!self)
                return;
            self->m_loadingAd = false;
            self->m_imageLoad.reset();
            // A missing picture or a load error ends after 0.3 seconds, sooner than the no-ad
            // path.
            if (!image || error) {
                self->endAfter(0.3);
                return;
            }
            self->adImageLoaded(image);
        },
        LaunchADInfo::launchImageCache());
}

// Schedules removeADView; removeADView returns early after a hand-over or once the welcome pages
// are up, so a late timer is harmless.
void ADLaunchViewController::endAfter(double seconds)
{
    std::weak_ptr<base::Object> weak = weak_from_this();
    base::dispatch::after(seconds, [weak] {
        if (auto self = std::dynamic_pointer_cast<ADLaunchViewController>(weak.lock()))
            self->removeADView();
    });
}

void ADLaunchViewController::adImageLoaded(const std::shared_ptr<ui::Image>& image)
{
    // A picture that arrives after a skip has already handed over is dropped, so m_adShown stays
    // false and no exposure or show is counted.
    if (m_handedOver)
        return;
    m_adShown = true;
    auto imageView = adImageView();
    imageView->setImage(image);
    imageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    const ui::Rect shown(0, 0, ScreenSides::main().shorter, adAreaHeight());
    std::weak_ptr<base::Object> weak = weak_from_this();
    // Springs the picture from 200 points up to y 0 over one second; the tag and countdown appear
    // only in the completion, and only if no hand-over came meanwhile.
    ui::View::animateSpring(
        1.0, 0, 0.3, 0, ui::AnimationOptionCurveLinear, [&] { imageView->setFrame(shown); },
        [weak](bool) {
            auto self = std::dynamic_pointer_cast<ADLaunchViewController>(weak.lock());
            if (!self || self->m_handedOver)
                return;
            self->countdownLable()->setHidden(false);
            if (!self->lableView()->text().empty())
                self->lableView()->setHidden(false);
            // Starting the countdown after the drop means its full time is spent with the ad in
            // place.
            self->countdownLable()->startCountdownWithCount(static_cast<double>(self->adTime), nullptr);
        });
    // Reported only here, once per shown picture; the picture is then stored in the launch cache
    // under its address when that cache exists.
    CommonNetwork::sendWirelessADwithAdobject(adInfo);
    if (auto cache = LaunchADInfo::launchImageCache())
        cache->store(adInfo->image(), image);
}

void ADLaunchViewController::uiCountdownLableSendNoticeWhenCountdownEnd()
{
    if (m_handedOver)
        return;
    OVLogsObject::sendPageLogForOtherPage();
    removeADView();
}

void ADLaunchViewController::removeADView()
{
    // A second ending, such as endAfter firing after the countdown has ended, is ignored once the
    // welcome pages exist or the hand-over is done.
    if (m_handedOver || m_welcomeView)
        return;
    if (!welcomeDue()) {
        enterHomePage();
        return;
    }
    const ui::Rect frame = view()->frame();
    // The welcome pages fill the view from its origin, using the view's width and height.
    m_welcomeView = WelcomeViewController::initWithFrame(ui::Rect(0, 0, frame.width(), frame.height()), true);
    // This screen becomes the scroll delegate so drags reach scrollViewDidScroll; the destructor
    // clears it again.
    m_welcomeView->scrollview()->setDelegate(std::dynamic_pointer_cast<ui::ScrollViewDelegate>(shared_from_this()));
    std::weak_ptr<base::Object> weak = weak_from_this();
    m_welcomeView->startButton()->addTarget(
        [weak](ui::Control&) {
            if (auto self = std::dynamic_pointer_cast<ADLaunchViewController>(weak.lock()))
                self->enterHomePage();
        },
        ui::ControlEventTouchUpInside);
    view()->addSubview(m_welcomeView->view());
    OVLogsObject::sendPageLogForOtherPage();
    OVLogsObject::beginShowPage("my_setup_about_welcome");
}

void ADLaunchViewController::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    // Hands over only past four shorter-side widths of offset; on a 375-point-wide screen that
    // means contentOffset.x above 1500.
    if (m_handedOver || scrollView.contentOffset().x <= 4 * ScreenSides::main().shorter)
        return;
    OVLogsObject::sendPageLogForOtherPage();
    // Hides the ad so it does not show through the fade behind the last welcome page.
    adImageView()->setAlpha(0);
    enterHomePage();
}

void ADLaunchViewController::coverNewRoot()
{
    // Set first, so anything triggered by the steps below already sees the hand-over.
    m_handedOver = true;
    // Neither the countdown's end nor a pending end of the ad comes back to this screen.
    if (m_countdownLable) {
        m_countdownLable->delegate.reset();
        m_countdownLable->cancelCountdown();
    }
    setStatusBarHidden(false);
    auto app = AppDelegate::shared();
    app->setRootViewController();
    if (app->window && app->window->rootViewController())
        app->window->rootViewController()->view()->addSubview(view());
    // When the welcome pages are due, the ad picture is hidden for the fade.
    if (welcomeDue())
        adImageView()->setAlpha(0);
    ui::ImageLoader::setDownloadTimeout(kNormalImageTimeout);
}

void ADLaunchViewController::enterHomePage()
{
    if (m_handedOver)
        return;
    // Only an ad whose picture was shown is reported as seen: not one that could not be
    // loaded, nor the one held back in the store-review state.
    const auto shown = m_adShown ? adInfo : nullptr;
    // Cover stories (isCoverStory equal to 1) are not saved as impressions; other shown ads are
    // saved with their id and position.
    if (shown && shown->isCoverStory() != 1)
        ADServiceImpress::saveAdServiceImpress(shown->adId(), shown->adPositionId());
    requestLaunchADInfoAndLaunchCoverStory();
    // The screen lives on until its fade has ended.
    auto self = std::static_pointer_cast<ADLaunchViewController>(shared_from_this());
    coverNewRoot();
    // After the fade the view leaves the tab root, spotlight starts if the app has not started it
    // yet, and a shown ad's show is counted with false as its last argument.
    ui::View::animate(
        kFade, [&] { view()->setAlpha(0); },
        [self, shown](bool) {
            self->view()->removeFromSuperview();
            auto app = AppDelegate::shared();
            if (!app->isHaveSpotLight)
                app->launchSpotlight();
            if (shown)
                ADCount::saveAdCount(shown->adId(), ADCount::kInfo, "", 0, false);
        });
    auto app = AppDelegate::shared();
    if (!app->openUrlDic.is_null()) {
        // The link is checked again after the delay, since it may have been cleared meanwhile; it
        // is copied before posting and then cleared so it is posted once.
        base::dispatch::after(kFade, [] {
            auto app = AppDelegate::shared();
            if (app->openUrlDic.is_null())
                return;
            const base::Value link = app->openUrlDic;
            base::NotificationCenter::defaultCenter().post(ViewControllerBase::kLaunchAppFromURLNotification, nullptr,
                                                           link);
            app->openUrlDic = base::Value();
        });
    }
}

void ADLaunchViewController::jumpADView()
{
    if (m_handedOver)
        return;
    // Logs the skip before the hand-over; enterHomePage then does the reporting and the fade.
    OVLogsObject::sendActionLogEventType(kLaunchAdSkipped);
    enterHomePage();
}

void ADLaunchViewController::imageTapAction()
{
    if (m_handedOver)
        return;
    // Only a web address opens; any other click address is treated as none.
    if (adInfo && ViewControllerBase::isWebAddress(adInfo->clickUrl())) {
        OVLogsObject::sendPageLogForOtherPage();
        OVLogsObject::sendActionLogEventType(kLaunchAdTapped);
        // Strong pointer so the screen survives until its fade completes.
        auto self = std::static_pointer_cast<ADLaunchViewController>(shared_from_this());
        coverNewRoot();
        ui::View::animate(
            kFade, [&] { view()->setAlpha(0); },
            [self](bool) {
                self->view()->removeFromSuperview();
                setStatusBarHidden(false);
                // Counted with true as its last argument, which is what sets a click apart from
                // enterHomePage's show count.
                if (self->adInfo)
                    ADCount::saveAdCount(self->adInfo->adId(), ADCount::kInfo, "", 0, true);
            });
        // coverNewRoot has already installed the tab root, so its tab controller can open the ad's
        // page at once.
        if (auto tabs = AppDelegate::shared()->tabViewController)
            tabs->jumpToWebView(adInfo);
    }
    // Runs on every tap before the hand-over, including taps whose click address is not a web
    // address and leave the screen in place.
    requestLaunchADInfoAndLaunchCoverStory();
}

void ADLaunchViewController::requestLaunchADInfoAndLaunchCoverStory()
{
    // Both requests pass empty callbacks; their results are not used here.
    CommonNetwork::requestLaunchCoverStoryWithBlock([](std::optional<base::Value>) {}, [](bool) {});
    CommonNetwork::requestLaunchADInfoWithBlock([] {}, [](bool) {});
}
