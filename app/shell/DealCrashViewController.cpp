/*
 * Builds and runs the crash-recovery screen. viewDidLoad lays out a tip, a red clear button, a
 * warning and a skip button, and adds an update button only if checkSoftVersion hears of a newer
 * server version. Each button reaches its member action through a weak reference, so a press after
 * the controller is gone does nothing. Clearing shows a banner and a dimming layer, waits one
 * second, recreates the store, resets the channel flags in settings and enters the application.
 * Skipping first retries a store that is not open; entering hands control to the weak delegate and
 * asks for the channel lists again.
 */
#include "app/shell/DealCrashViewController.h"

#include "app/api/CommonNetwork.h"
#include "app/api/UpdateInfo.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/model/OVChannelInfo.h"
#include "app/model/OrvelDB.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVNavController.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/base/Strings.h"
#include "platform/services/UrlOpener.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/Window.h"

namespace {

// Shared by the page and by every label, so the labels blend into the page instead of being clear.
const ui::Color kBackground = ui::Color::rgba255(247, 246, 245);
const ui::Color kRed = ui::Color::rgba255(245, 67, 67);
const ui::Color kBorder = ui::Color::rgba255(205, 205, 205);
const ui::Color kPressed = ui::Color::rgba255(249, 249, 249);

// Settings key of the abnormal-exit count; code here only deletes it, through removeCrashCount.
constexpr const char* kCrashCountKey = "coreData_crash";

std::shared_ptr<ui::Label> makeLabel(const ui::Rect& frame, const std::string& text, const ui::Color& color,
                                     double size)
{
    // The label uses the page colour as its background, wraps to at most two lines, and takes the
    // point size as a float for the font helper.
    auto label = std::make_shared<ui::Label>(frame);
    label->setBackgroundColor(kBackground);
    label->setTextColor(color);
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setFont(GeneralUtils::getSystemFontWith(static_cast<float>(size), false));
    label->setNumberOfLines(2);
    label->setText(text);
    return label;
}

std::shared_ptr<ui::Button> makeButton(const ui::Rect& frame, const std::string& title, const ui::Color& background,
                                       const std::optional<ui::Color>& pressed, const ui::Color& titleColor)
{
    // Each colour becomes a one-colour image for its control state. When pressed is empty, as for
    // the red clear button, no highlighted image is set.
    auto button = std::make_shared<ui::Button>(frame);
    button->setCornerRadius(6);
    // Clipping keeps the background image inside the 6-point rounded corners.
    button->setClipsToBounds(true);
    button->setBorderWidth(0.5);
    button->setBorderColor(kBorder);
    button->setBackgroundImage(GeneralUtils::createImageWithColor(background), ui::ControlStateNormal);
    if (pressed)
        button->setBackgroundImage(GeneralUtils::createImageWithColor(*pressed), ui::ControlStateHighlighted);
    button->setTitle(title, ui::ControlStateNormal);
    button->setTitleColor(titleColor, ui::ControlStateNormal);
    button->titleLabel()->setFont(GeneralUtils::getSystemFontWith(15, false));
    return button;
}

} // namespace

std::shared_ptr<DealCrashViewController> DealCrashViewController::make()
{
    // The constructor is private, so make_shared cannot reach it. This plain new is how instances
    // get the shared_ptr that weak_from_this relies on later.
    return std::shared_ptr<DealCrashViewController>(new DealCrashViewController());
}

DealCrashViewController::~DealCrashViewController() = default;

unsigned DealCrashViewController::supportedInterfaceOrientations() const
{
    // Portrait only, in line with shouldAutorotate returning false.
    return ui::InterfaceOrientationMaskPortrait;
}

void DealCrashViewController::setNavigationTitleView(const std::string& title)
{
    auto label = std::make_shared<ui::Label>(ui::Rect(160, 0, 120, 50));
    label->setBackgroundColor(ui::Color::clear());
    // The bars here are light: the title takes the bars' title colour, where white would
    // not be seen.
    const auto bars = OVNavController::barAppearance();
    // When barAppearance gives nothing, a dark grey is used instead.
    label->setTextColor(bars ? bars->titleColor : ui::Color::rgba255(54, 54, 54));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(GeneralUtils::getSystemFontWith(17, false));
    label->setText(title);
    navigationItem()->setTitleView(label);
}

void DealCrashViewController::viewDidLoad()
{
    // The content is laid out from the top of the window, under the bars.
    setEdgesForExtendedLayout(ui::RectEdgeAll);
    setExtendedLayoutIncludesOpaqueBars(true);
    view()->setBackgroundColor(kBackground);
    setNavigationTitleView("异常处理");
    // Every control spans the view's width less a 12-point margin on each side; a 375-point view
    // gives 351.
    const double w = view()->bounds().width() - 24;

    // Fixed stack from the top: tip 64–131, clear 131–172, warning 172–212, skip 223–264, update
    // 294–335.
    tipsLabel =
        makeLabel(ui::Rect(12, 64, w, 67), "检测到您上次使用异常退出，建议：", ui::Color::rgba255(18, 18, 18), 18);
    clearCoredataButton = makeButton(ui::Rect(12, 131, w, 41), "清除历史记录", kRed, std::nullopt, ui::Color::white());
    warningLabel = makeLabel(ui::Rect(12, 172, w, 40), "清除后，客户端将回到初始状态缓存、收藏、订阅等记录也将被清空",
                             ui::Color::rgba255(137, 137, 137), 11.5);
    skipButton = makeButton(ui::Rect(12, 223, w, 41), "暂时不清除，立即使用", ui::Color::white(), kPressed,
                            ui::Color::rgba255(38, 38, 38));
    // Made and wired here like the others, but only checkSoftVersion's callback puts it in the
    // view.
    updateVersionButton = makeButton(ui::Rect(12, 294, w, 41), "升级到最新版", ui::Color::white(), kPressed, kRed);

    // on turns a member-function pointer into a button handler that holds only a weak reference.
    // weak_from_this yields base::Object, so the cast brings back the controller; if it is gone,
    // the press is ignored.
    std::weak_ptr<base::Object> weak = weak_from_this();
    auto on = [weak](void (DealCrashViewController::*action)()) {
        return [weak, action](ui::Control&) {
            if (auto self = std::dynamic_pointer_cast<DealCrashViewController>(weak.lock()))
                (self.get()->*action)();
        };
    };
    clearCoredataButton->addTarget(on(&DealCrashViewController::didClickOnClearCoreDataButton),
                                   ui::ControlEventTouchUpInside);
    skipButton->addTarget(on(&DealCrashViewController::skip), ui::ControlEventTouchUpInside);
    updateVersionButton->addTarget(on(&DealCrashViewController::updateToLatestVersion), ui::ControlEventTouchUpInside);

    view()->addSubview(tipsLabel);
    view()->addSubview(clearCoredataButton);
    view()->addSubview(warningLabel);
    view()->addSubview(skipButton);
    // Makes this screen the host of TopMessage banners, which showCleanToastView and skip both
    // show.
    ui::TopMessage::setDefaultViewController(self<ui::ViewController>());
    // Runs last, after updateVersionButton exists, because its callback may add that button.
    checkSoftVersion();
}

void DealCrashViewController::viewWillAppear(bool)
{
    // Registration and visibility are undone in reverse order in viewWillDisappear.
    ViewControllerBase::registerNoti(*this);
    ViewControllerBase::setIsViewShow(*this, true);
}

void DealCrashViewController::viewWillDisappear(bool)
{
    ViewControllerBase::setIsViewShow(*this, false);
    ViewControllerBase::removeNoti(*this);
}

void DealCrashViewController::checkSoftVersion()
{
    // Without a network no request is made, so the update button never appears.
    const auto stored = base::Settings::standard().getOptString("LatestVersion");
    if (!DeviceInfo::isNetWorkAvaliable())
        return;
    std::weak_ptr<base::Object> weak = weak_from_this();
    CommonNetwork::requestUpdateInfoWithBlock([weak, stored](std::shared_ptr<UpdateInfo> info) {
        auto self = std::dynamic_pointer_cast<DealCrashViewController>(weak.lock());
        // Any missing piece leaves the button out: the controller is gone, there is no stored
        // version or no info, or either version string is empty.
        if (!self || !stored || stored->empty() || !info || !info->version || info->version->empty())
            return;
        // Only a stored version ordering before the server's adds the button; equal versions
        // compare as 0 and add nothing.
        if (base::compareVersions(*stored, *info->version) < 0)
            self->view()->addSubview(self->updateVersionButton);
    });
}

void DealCrashViewController::removeCrashCount()
{
    base::Settings& settings = base::Settings::standard();
    // With the key absent nothing is removed and no synchronize is done.
    if (!settings.contains(kCrashCountKey))
        return;
    settings.remove(kCrashCountKey);
    settings.synchronize();
}

void DealCrashViewController::didClickOnClearCoreDataButton()
{
    // Guards against repeated taps during the one-second wait. The flag is never reset, so one
    // controller cleans at most once.
    if (m_cleaning)
        return;
    m_cleaning = true;
    showCleanToastView();
    std::weak_ptr<base::Object> weak = weak_from_this();
    // The delay lets the banner and the dimming layer appear before the clean-up work starts.
    base::dispatch::after(1.0, [weak] {
        if (auto self = std::dynamic_pointer_cast<DealCrashViewController>(weak.lock()))
            self->cleanUpCoreData();
    });
}

void DealCrashViewController::showCleanToastView()
{
    ui::TopMessage::show("正在清理", ui::TopMessageType::Message);
    // The overlay is made once and then reused. Its size follows the view through the flexible
    // width and height.
    if (!m_cleanOverlay) {
        m_cleanOverlay = std::make_shared<ui::View>(view()->bounds());
        m_cleanOverlay->setBackgroundColor(ui::Color::black().withAlpha(0.3));
        m_cleanOverlay->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    }
    view()->addSubview(m_cleanOverlay);
}

void DealCrashViewController::cleanUpCoreData()
{
    removeCrashCount();
    // The store is closed before its files move: moving the write-ahead log from under an
    // open connection could leave a damaged or half-empty store.
    // The files are moved aside under a dated name, never deleted: a damaged store may
    // still hold what the user wants back.
    std::string error;
    // On failure the error is logged and the existing store is opened again; either way the flow
    // goes on to reset the flags and enter.
    if (!store::Store::recreateDefault(&error)) {
        base::logError("crash recovery: the store could not be made again: " + error);
        OrvelDB::open(&error);
    }
    base::Settings& settings = base::Settings::standard();
    // The store was emptied, so the local channel init flag is cleared and both channel update
    // flags are set.
    settings.setBool(OVChannelInfo::kInitLocalKey, false);
    settings.setBool("needChannelUpdate", true);
    settings.setBool("needLiveChannelTypeUpdate", true);
    // Written out before enterApplication restarts the screens that read these flags.
    settings.synchronize();
    enterApplication();
}

void DealCrashViewController::skip()
{
    // A store that did not open at start is tried again; one that still fails cannot be
    // used without clearing, and the screen stays.
    if (!OrvelDB::context().isOpen()) {
        std::string error;
        // If the store still fails, the crash count stays, a warning banner shows and the user
        // remains here.
        if (!OrvelDB::open(&error)) {
            base::logError("crash recovery: the store still does not open: " + error);
            ui::TopMessage::show(kStoreUnusableText, ui::TopMessageType::Warning);
            return;
        }
    }
    // The crash count is removed only once the store is known to be open.
    removeCrashCount();
    enterApplication();
}

void DealCrashViewController::enterApplication()
{
    // The window lets go of this screen: it stays alive to the end of this call.
    auto keep = shared_from_this();
    // The delegate is weak; if the owner is gone nothing restarts, but seeding and the requests
    // still run.
    if (auto owner = delegate.lock())
        owner->restartInitViewControllers();
    // the video channels, and the live ones too when a start without a store left them unseeded
    AppDelegate::seedBuiltInChannels();
    // All three requests pass empty completion blocks: nothing here waits for or reads their
    // results.
    CommonNetwork::requestOVChannelInfoIsRecommend(true, std::nullopt, std::nullopt,
                                                   [](std::vector<std::shared_ptr<OVChannelInfo>>) {});
    CommonNetwork::requestOVLiveChannelInfoWithFinishBlock([](std::vector<std::shared_ptr<OVLiveChannelInfo>>) {});
    CommonNetwork::requestNewsChannelsWithBlock([](std::optional<std::vector<std::shared_ptr<NewsChannel>>>) {});
}

void DealCrashViewController::updateToLatestVersion()
{
    removeCrashCount();
    // The crash count is removed before the store page opens, so the next start is not counted as
    // a crash here.
    services::UrlOpener::shared().openURL(AppDelegate::appStoreUrl());
}
