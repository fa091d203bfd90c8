// The application delegate's tab root, tab-bar skin, lights-off masks, control bar,
// remote control and volume watch.
#include <algorithm>

#include "app/foundation/GeneralUtils.h"
#include "platform/base/Json.h"
#include "app/foundation/LightsOffMask.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/model/OVTabbarUpdate.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/shell/OVTabController.h"
#include "app/shell/ScreenSides.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Settings.h"
#include "platform/media/MediaNames.h"
#include "platform/media/NowPlayingInfoCenter.h"
#include "platform/media/RemoteCommandCenter.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace {

bool lightsOff()
{
    // The "closelight" setting gates both mask methods; with it off, they change nothing.
    return base::Settings::standard().getBool("closelight");
}

std::function<std::shared_ptr<ui::View>()>& bigControlViewMaker()
{
    // Function-local and shared by every delegate; empty until setBigControlViewMaker installs
    // one.
    static std::function<std::shared_ptr<ui::View>()> maker;
    return maker;
}

// Masks fade to 0.9 opacity, not fully opaque.
constexpr double kMaskAlpha = 0.9;
constexpr double kTopMaskHeight = 65;

} // namespace

// ---- Tab root and tab-bar skin ----

void AppDelegate::setRootViewController()
{
    if (!tabViewController)
        tabViewController = std::make_shared<OVTabBarViewController>();
    auto tabs = tabViewController->tabBarController();
    // Cleared even when there is no window and nothing is shown.
    isDidfinishLaunch = false;
    if (!window)
        return;
    window->setRootViewController(tabs);
    // Added after the root is set so the masks lie above the tabs.
    window->addSubview(topMaskView());
    window->addSubview(bottomMaskView());
}

std::shared_ptr<OVTabController> AppDelegate::getCurrentTabController() const
{
    // Null until setRootViewController has built the tab controller; doPushNotification polls this
    // while waiting.
    return tabViewController ? tabViewController->tabBarController() : nullptr;
}

bool AppDelegate::isShowingFullPlayer(const ui::NavigationController& nav) const
{
    // The full-screen player comes presented over the tab in its own navigation
    // controller; a screen merely pushed on the tab is no full player.
    return nav.presentedViewController() != nullptr;
}

void AppDelegate::checkTabbarUpdateInfo()
{
    auto skin = tabbarUpdateInfo;
    // Kept only with both times present, now inside [begin, end] inclusive, and exactly five items
    // that each have both addresses.
    if (!skin || skin->endTime().empty() || skin->beginTime().empty()) {
        tabbarUpdateInfo = nullptr;
        return;
    }
    // An unreadable time becomes 0: a begin of 0 still passes, an end of 0 makes now > end and
    // rejects the skin.
    const double begin = GeneralUtils::transformStringToDate(skin->beginTime()).value_or(0);
    const double end = GeneralUtils::transformStringToDate(skin->endTime()).value_or(0);
    const double now = GeneralUtils::currentTimeStamp();
    bool usable = begin <= now && now <= end;
    const auto items = skin->subItems();
    usable = usable && items.size() == 5 && std::all_of(items.begin(), items.end(), [](const auto& item) {
                 return !item->selectedAddress().empty() && !item->normalAddress().empty();
             });
    if (!usable)
        tabbarUpdateInfo = nullptr;
}

void AppDelegate::downloadTabbarPicture(const std::string& address)
{
    if (address.empty())
        return;
    auto cache = OVTabController::iconCache();
    if (!cache || cache->memoryContains(address))
        return;
    // The loader drops a load whose token nobody holds: the load holds its own token
    // until it ends.
    auto keep = std::make_shared<std::shared_ptr<ui::ImageLoader::Token>>();
    *keep = ui::ImageLoader::shared().load(
        address,
        [cache, address, keep](std::shared_ptr<ui::Image> image, const auto&, bool) {
            if (image)
                cache->store(address, image);
            // Releases the self-held token once the load ends; the image, if any, is cached first.
            keep->reset();
        },
        cache);
}

// ---- Lights-off masks and the control bar ----

std::shared_ptr<ui::View> AppDelegate::topMaskView()
{
    if (!m_topMaskView) {
        // Sized to the shorter screen side. It starts transparent but not hidden, unlike the
        // bottom mask.
        m_topMaskView = std::make_shared<ui::View>(ui::Rect(0, 0, ScreenSides::main().shorter, kTopMaskHeight));
        m_topMaskView->setBackgroundColor(ui::Color::black());
        m_topMaskView->setAlpha(0);
        auto tap = std::make_shared<ui::TapGestureRecognizer>();
        // Tapping either mask shows the player controls through the shared delegate.
        tap->addTarget([](ui::GestureRecognizer&) { AppDelegate::shared()->showPlayerControlView(); });
        m_topMaskView->addGestureRecognizer(tap);
    }
    return m_topMaskView;
}

std::shared_ptr<ui::View> AppDelegate::bottomMaskView()
{
    if (!m_bottomMaskView) {
        auto tabs = getCurrentTabController();
        // Uses the live tab bar's height when the root exists, else the default. Example: longer
        // side 667 and bar 49 give y 617 and height 50, one point above the bar. The size is fixed
        // at first creation.
        const double barHeight = tabs ? tabs->tabBar()->frame().height() : ui::TabBar::kHeight;
        const auto sides = ScreenSides::main();
        m_bottomMaskView =
            std::make_shared<ui::View>(ui::Rect(0, sides.longer - barHeight - 1, sides.shorter, barHeight + 1));
        m_bottomMaskView->setBackgroundColor(ui::Color::black());
        m_bottomMaskView->setAlpha(0);
        m_bottomMaskView->setHidden(true);
        auto tap = std::make_shared<ui::TapGestureRecognizer>();
        tap->addTarget([](ui::GestureRecognizer&) { AppDelegate::shared()->showPlayerControlView(); });
        m_bottomMaskView->addGestureRecognizer(tap);
    }
    return m_bottomMaskView;
}

void AppDelegate::setBigControlViewMaker(std::function<std::shared_ptr<ui::View>()> maker)
{
    bigControlViewMaker() = std::move(maker);
}

std::shared_ptr<ui::View> AppDelegate::bigControlView()
{
    if (!m_bigControlView) {
        // A maker returning null, or no maker, falls back to a plain view.
        m_bigControlView = bigControlViewMaker() ? bigControlViewMaker()() : nullptr;
        if (!m_bigControlView)
            m_bigControlView = std::make_shared<ui::View>();
        const auto sides = ScreenSides::main();
        const double height = OrvelLayoutSize::sizeForKey("light_controlHeightHeight");
        const double offset = OrvelLayoutSize::sizeForKey("light_controlOffset");
        m_bigControlView->setFrame(ui::Rect(0, sides.longer - height - offset, sides.shorter, height));
        m_bigControlView->setHidden(true);
        m_bigControlView->setAlpha(0);
        // Added to the window only at creation; a view created before there is a window is not
        // added later by this method.
        if (window)
            window->addSubview(m_bigControlView);
    }
    return m_bigControlView;
}

void AppDelegate::showMaskView()
{
    if (!lightsOff() || isShowMaskView)
        return;
    // The flag is set before the fade, so a hiddenMaskView arriving mid-fade sees the masks as up.
    isShowMaskView = true;
    willListFullOffLight = false;
    auto top = topMaskView();
    auto bottom = bottomMaskView();
    // Both already visible means only the flag changes. The top mask is never hidden at creation,
    // so the first call still fades it in.
    if (!top->isHidden() && !bottom->isHidden())
        return;
    top->setHidden(false);
    bottom->setHidden(false);
    ui::View::animate(
        0.5, 0, ui::AnimationOptionNone,
        [&] {
            top->setAlpha(kMaskAlpha);
            bottom->setAlpha(kMaskAlpha);
        },
        [](bool) {
            auto app = AppDelegate::shared();
            // Lifted again before they were down: the covered page stays current.
            if (!app->isShowMaskView)
                return;
            OVLogsObject::sendPageLogForChannelPage();
            auto logs = OVLogsObject::shareObject();
            // The page left behind is remembered so hiddenMaskView can start it again.
            logs->recordPageId = logs->fromPageId.value_or("");
            OVLogsObject::beginShowPage("play_night");
            app->m_nightPageBegun = true;
        });
}

void AppDelegate::hiddenMaskView()
{
    if (!lightsOff() || !isShowMaskView)
        return;
    // Cleared first, so the completion of a fade-in still running sees the masks as lifted.
    isShowMaskView = false;
    auto top = topMaskView();
    auto bottom = bottomMaskView();
    if (top->isHidden() && bottom->isHidden())
        return;
    // The night page ends only if it began: masks lifted during their fade leave the
    // covered page current.
    const bool nightPage = m_nightPageBegun;
    m_nightPageBegun = false;
    if (nightPage)
        OVLogsObject::sendPageLogForOtherPage();
    ui::View::animate(
        0.2, 0, ui::AnimationOptionNone,
        [&] {
            top->setAlpha(0);
            bottom->setAlpha(0);
        },
        [nightPage](bool) {
            auto app = AppDelegate::shared();
            // Laid again meanwhile: they stay.
            if (app->isShowMaskView)
                return;
            app->topMaskView()->setHidden(true);
            app->bottomMaskView()->setHidden(true);
            // The remembered page restarts only if the night page began and no list-level
            // lights-off is pending.
            if (nightPage && !app->willListFullOffLight)
                OVLogsObject::beginShowPage(OVLogsObject::shareObject()->recordPageId);
        });
}

void AppDelegate::showPlayerControlView()
{
    // Without a tab root, nothing happens.
    if (tabViewController)
        tabViewController->showPlayerControlView();
}

void AppDelegate::showBigControlView(bool animated)
{
    auto bar = bigControlView();
    if (!bar->isHidden())
        return;
    // Brought to the front so views added to the window after it do not cover it.
    if (window)
        window->bringSubviewToFront(bar);
    bar->setHidden(false);
    if (!animated) {
        bar->setAlpha(1);
        return;
    }
    bar->setAlpha(0);
    // A weak reference keeps the animation from holding the bar alive.
    std::weak_ptr<base::Object> weak = bar->weak_from_this();
    ui::View::animate(0.5, [weak] {
        if (auto view = std::dynamic_pointer_cast<ui::View>(weak.lock()))
            view->setAlpha(1);
    });
}

void AppDelegate::hiddenBigControlView(bool animated)
{
    auto bar = bigControlView();
    if (bar->isHidden())
        return;
    if (!animated) {
        bar->setHidden(true);
        bar->setAlpha(0);
        return;
    }
    bar->setAlpha(1);
    std::weak_ptr<base::Object> weak = bar->weak_from_this();
    ui::View::animate(
        0.5,
        [weak] {
            if (auto view = std::dynamic_pointer_cast<ui::View>(weak.lock()))
                view->setAlpha(0);
        },
        [weak](bool) {
            if (auto view = std::dynamic_pointer_cast<ui::View>(weak.lock()))
                view->setHidden(true);
        });
}

// ---- Remote control and volume ----

void AppDelegate::registeriPodCenter()
{
    auto& center = media::RemoteCommandCenter::shared();
    center.beginReceivingRemoteControlEvents();
    std::weak_ptr<base::Object> weak = weak_from_this();
    // Events reach remoteControlReceivedWithEvent through a weak reference; with no
    // audioRemoteControlHandler they are dropped.
    center.becomeFirstResponder(this, [weak](const media::RemoteControlEvent& event) {
        if (auto self = std::dynamic_pointer_cast<AppDelegate>(weak.lock()))
            self->remoteControlReceivedWithEvent(event);
    });
}

void AppDelegate::dealWithiPodCenter()
{
    // Now-playing info is cleared before remote events stop.
    media::NowPlayingInfoCenter::defaultCenter().setNowPlayingInfo(std::nullopt);
    unRegisteiPodCenter();
}

void AppDelegate::unRegisteiPodCenter()
{
    auto& center = media::RemoteCommandCenter::shared();
    center.endReceivingRemoteControlEvents();
    center.resignFirstResponder(this);
}

void AppDelegate::remoteControlReceivedWithEvent(const media::RemoteControlEvent& event)
{
    if (audioRemoteControlHandler)
        audioRemoteControlHandler(event);
}

void AppDelegate::volumeChanged(const base::Notification& notification)
{
    const base::Value& info = notification.userInfo;
    // Non-object info, a missing parameter or a non-number value is ignored.
    if (!info.is_object() || !info.contains(media::AudioVolumeNotificationParameter))
        return;
    const base::Value& value = info[media::AudioVolumeNotificationParameter];
    if (!value.is_number())
        return;
    systemVolumeValue = value.get<double>();
    // Any number is stored, but a volume of 0 updates the value without posting.
    if (systemVolumeValue != 0)
        base::NotificationCenter::defaultCenter().post(kDidChangeVolumeNotification);
}

void AppDelegate::observeShellNotifications()
{
    LightsOffMask::observe(*this);
    auto& center = base::NotificationCenter::defaultCenter();
    // Removing first keeps repeated calls from registering more than one volume observer.
    center.removeObserver(this, media::SystemVolumeDidChangeNotification);
    std::weak_ptr<base::Object> weak = weak_from_this();
    center.addObserver(this, media::SystemVolumeDidChangeNotification, nullptr, [weak](const base::Notification& n) {
        if (auto self = std::dynamic_pointer_cast<AppDelegate>(weak.lock()))
            self->volumeChanged(n);
    });
}
