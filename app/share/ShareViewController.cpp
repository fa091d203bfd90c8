/*
 * Builds the share panel in one of two forms on first load, shows it by sliding it up inside a
 * window of its own, and turns taps into a chosen platform before handing off to shareAction.
 * viewDidLoad fills platformList from the installed apps and linkList from isNoCopy. The grid form
 * reads these lists through the collection-view callbacks, and the browser form reads them through
 * two icon scroll views. showAnimation creates the window and starts the page log. Every close
 * path ends in dropWindow, which releases the window so that the next show creates a fresh one,
 * and isAnimating keeps a second close from starting while a slide-out runs.
 */
#include "app/share/ShareViewController.h"

#include "app/player/PlayItemInfo.h"
#include "app/share/ShareFooterView.h"
#include "app/share/ShareViewCell.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/Json.h"
#include "platform/services/SharingClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <array>

namespace {

namespace sp = services::platform;
using ShareStyle::metric;

// Seconds taken by the slide-in and by both slide-outs.
constexpr double kSlideDuration = 0.25;
// The grid's band at the start of a portrait slide-out, whatever the grid's height.
constexpr double kSlideOutBand = 255;

// A network's row: the label matched against platformList names, the icon name, the action-log
// event sent on a tap, and the share-target code returned by getSharePlatform.
struct PlatformRow {
    const char* name;
    const char* icon;
    ActionLogEventType event;
    const char* code;
};

// By platform index.
constexpr std::array<PlatformRow, 6> kPlatforms{{
    {"新浪微博", "share_sina", 163, "weibo"},
    {"微信", "share_wxfriend", 161, "weixin"},
    {"朋友圈", "share_friendcircle", 162, "wxzone"},
    {"QQ", "share_qqfriend", 164, "qq"},
    {"QQ空间", "share_qqzone", 165, "qzone"},
    {"支付宝朋友", "share_alipay", 166, "zfb"},
}};

// A link action's row; `action` is the number handed to ShareLinkActionTarget::linkAction.
struct LinkRow {
    const char* name;
    const char* icon;
    ActionLogEventType event;
    int action;
};

constexpr std::array<LinkRow, 3> kLinks{{
    {"复制链接", "share_copylink", 173, 0},
    {"浏览器打开", "share_bowseropen", 168, 1},
    {"刷新", "share_refresh", 169, 2},
}};

// Action-log event sent for a cancel from the cancel buttons or the dimmed background.
constexpr ActionLogEventType kCancelEvent = 170;

// No bounds check here; callers pass only Platform values, all below the table's six rows.
ShareItem itemOf(unsigned index)
{
    return ShareItem{kPlatforms[index].name, kPlatforms[index].icon};
}

ShareItem linkItemOf(const LinkRow& row)
{
    return ShareItem{row.name, row.icon};
}

// Orientation-independent extents, read afresh on each call: on a 375×667 screen shorterSide is
// 375 and longerSide 667 in both orientations.
double shorterSide()
{
    const ui::Rect b = ui::Screen::main().bounds();
    return std::min(b.width(), b.height());
}

double longerSide()
{
    const ui::Rect b = ui::Screen::main().bounds();
    return std::max(b.width(), b.height());
}

// Less 5 on 750×1334 and 1125×2001, less `other` on any other mode, unchanged on 1242×2208.
double byMode(double value, double other)
{
    // With value 20 and other 6: 20 on 1242×2208, 15 on 750×1334 or 1125×2001, 14 elsewhere.
    if (ShareStyle::isThreeTimes())
        return value;
    return value - (ShareStyle::isTwoTimes() ? 5 : other);
}

} // namespace

ShareViewController::ShareViewController()
{
    setHidesBottomBarWhenPushed(true);
    setEdgesForExtendedLayout(0);
}

ShareViewController::~ShareViewController() = default;

void ShareViewController::setShareDic(const base::Value& dic)
{
    shareDic = dic;
}

// ---- Building ----

void ShareViewController::viewDidLoad()
{
    auto root = view();
    // Each closure stored on a subview holds the panel weakly, so the views it owns don't keep it
    // alive, and a tap arriving after it is gone does nothing.
    std::weak_ptr<ShareViewController> weak = self<ShareViewController>();

    backImageView = std::make_shared<ui::ImageView>(root->bounds());
    backImageView->setBackgroundColor(ui::Color{0, 0, 0, 0.3});
    backImageView->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    backImageView->setUserInteractionEnabled(true);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget([weak](ui::GestureRecognizer&) {
        if (auto panel = weak.lock())
            panel->userTapAction();
    });
    backImageView->addGestureRecognizer(tap);
    root->addSubview(backImageView);

    // Sina Weibo always; the others when their apps are installed, in the fixed order.
    auto& client = services::SharingClient::shared();
    // Starts as Sina alone and grows by inserts. WeChat puts friends, then moments, before Sina.
    // QQ puts friends, then zone, after the WeChat pair (at 3) or after Sina (at 1), and Alipay
    // goes last. With every app installed the order is WeChat friends, moments, Sina, QQ friends,
    // QQ zone, Alipay. With only QQ it is Sina, QQ friends, QQ zone.
    platformList = {itemOf(SinaWeibo)};
    const bool wechat = client.isClientInstalled(sp::Wechat);
    if (wechat) {
        platformList.insert(platformList.begin(), itemOf(WechatMoments));
        platformList.insert(platformList.begin(), itemOf(WechatFriends));
    }
    if (client.isClientInstalled(sp::QQ)) {
        const size_t at = wechat ? 3 : 1;
        platformList.insert(platformList.begin() + long(at), itemOf(QQZone));
        // Inserted second at the same index, so friends ends up before zone.
        platformList.insert(platformList.begin() + long(at), itemOf(QQFriends));
    }
    if (client.isClientInstalled(sp::AlipayFriends))
        platformList.push_back(itemOf(Alipay));

    linkList.clear();
    // With isNoCopy only the reload row (action 2) is kept; otherwise all three rows are kept, in
    // table order.
    for (const auto& row : kLinks)
        if (!isNoCopy || row.action == 2)
            linkList.push_back(linkItemOf(row));

    // Any style other than 0 builds the grid form and returns early, so the browser-form views
    // stay null; later code tells the forms apart by which views exist.
    if (style != 0) {
        auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
        platformView = std::make_shared<ui::CollectionView>(ui::Rect(), layout);
        platformView->setBackgroundColor(ui::Color::white());
        platformView->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self<ShareViewController>()));
        platformView->setDataSource(
            std::static_pointer_cast<ui::CollectionViewDataSource>(self<ShareViewController>()));
        root->addSubview(platformView);
        root->setBackgroundColor(ui::Color::clear());
        platformView->registerClass<ShareViewCell>(ShareViewCell::identifier());
        // Placed at the bottom of the portrait grid height for now; showAnimation resets it for
        // the orientation at every show.
        footerView = std::make_shared<ShareFooterView>(ui::Rect(
            0, metric("Share_platHeight") - metric("Share_bottomHeight"), shorterSide(), metric("Share_bottomHeight")));
        footerView->cancelButton->addTarget(
            [weak](ui::Control&) {
                if (auto panel = weak.lock())
                    panel->hideInportraitAnimation(true);
            },
            ui::ControlEventTouchUpInside);
        platformView->addSubview(footerView);
        return;
    }

    // Starts at the screen's longer side, below the visible area, until showAnimation slides it
    // up.
    webBackView = std::make_shared<ui::View>(ui::Rect(0, longerSide(), shorterSide(), metric("Share_backHeight")));
    webBackView->setBackgroundColor(ui::Color::clear());
    auto delegateSelf = std::static_pointer_cast<ShareIconScrollViewDelegate>(self<ShareViewController>());
    shareIconView = std::make_shared<ShareIconScrollView>(ui::Rect(), 0);
    shareIconView->setBackgroundColor(ui::Color::clear());
    shareIconView->setContentWithShareItem(platformList);
    shareIconView->setShareDelegate(delegateSelf);
    webBackView->addSubview(shareIconView);
    linkView = std::make_shared<ShareIconScrollView>(ui::Rect(), 1);
    linkView->setBackgroundColor(ui::Color::clear());
    linkView->setContentWithShareItem(linkList);
    linkView->setShareDelegate(delegateSelf);
    webBackView->addSubview(linkView);
    auto line =
        std::make_shared<ui::View>(ui::Rect(0, metric("Share_lineviewBottomY"), shorterSide(), ShareStyle::hairline()));
    line->setBackgroundColor(ShareStyle::rgb(226, 226, 226));
    webBackView->addSubview(line);
    // Sits one point under the hairline, which starts at Share_lineviewBottomY.
    auto cancel = std::make_shared<ui::Button>(
        ui::Rect(0, metric("Share_lineviewBottomY") + 1, shorterSide(), metric("Share_bottonHeight")),
        ui::ButtonType::Custom);
    cancel->setTitle(std::string("取消"));
    cancel->setTitleColor(ShareStyle::rgb(188, 188, 188));
    cancel->titleLabel()->setFont(ui::Font::system(ShareStyle::buttonFontSize()));
    cancel->addTarget(
        [weak](ui::Control&) {
            if (auto panel = weak.lock())
                panel->hideInportraitAnimation(true);
        },
        ui::ControlEventTouchUpInside);
    webBackView->addSubview(cancel);
    root->addSubview(webBackView);
}

// ---- Showing and closing ----

void ShareViewController::showAnimation()
{
    // Read again on every show; the grid callbacks and the close path read it to choose the
    // landscape layout.
    landscape = ui::isLandscape(ui::Orientation::shared().statusBarOrientation());
    // dropWindow clears shareWindow, so the first show after a close builds a new window.
    if (!shareWindow) {
        shareWindow = std::make_shared<ui::Window>(ui::Screen::main().bounds());
        shareWindow->setWindowLevel(ui::WindowLevelNormal);
        shareWindow->setBackgroundColor(ui::Color::clear());
        // The screen below keeps showing its own status bar through the dimmed background.
        shareWindow->setStatusBarHidden(true);
        shareWindow->setRootViewController(self<ShareViewController>());
        shareWindow->setHidden(false);
    }
    loadViewIfNeeded();
    // The root view is sized to the window on each show, because the window may be new.
    view()->setFrame(shareWindow->bounds());
    const double longer = longerSide();
    const double shorter = shorterSide();
    // Grid form: sideways in landscape, else upright; the browser form always upright. The
    // moving part starts below the screen, the shorter side wide, and slides up.
    // The form is the one the views were built in, on the first show.
    const bool portrait = !platformView || !landscape;
    std::shared_ptr<ui::View> moving = webBackView;
    double height = webBackView ? webBackView->frame().height() : 0;
    if (platformView) {
        // Reloaded on each show so the cells and insets pick up the current landscape flag.
        platformView->reloadData();
        moving = platformView;
        // A landscape grid uses its own height and a footer as wide as the longer side.
        height = metric(portrait ? "Share_platHeight" : "Share_landspace_heigth");
        footerView->setFrame(ui::Rect(0, height - metric("Share_bottomHeight"), portrait ? shorter : longer,
                                      metric("Share_bottomHeight")));
        footerView->setIsFullScreen(!portrait);
    }
    moving->setAlpha(1);
    moving->setBackgroundColor(ShareStyle::rgb(245, 244, 242));
    // Every show starts from y = longerSide. For example, a 255-point portrait grid on a 375×667
    // screen moves from y 667 to y 412.
    moving->setFrame(ui::Rect(0, longer, shorter, height));
    const ui::Rect shown =
        portrait ? ui::Rect(0, longer - height, shorter, height) : ui::Rect(0, shorter - height, longer, height);
    ui::View::animate(kSlideDuration, [moving, shown] { moving->setFrame(shown); });
    auto logs = OVLogsObject::shareObject();
    // The page that was showing is saved before the share page's log starts, so closePageLog can
    // resume that page's log afterwards.
    logs->recordPageId = logs->fromPageId.value_or("");
    OVLogsObject::beginShowPage(portrait ? "share_v" : "share_h");
}

void ShareViewController::hideAnimation(bool animated)
{
    if (!shareWindow)
        return;
    // Both branches end in dropWindow, the animated one in its completion; either way the page log
    // is closed here at once.
    if (animated)
        hideAnimation();
    else
        dropWindow();
    closePageLog();
}

bool ShareViewController::getShareWindowStutas() const
{
    return shareWindow && !shareWindow->isHidden();
}

void ShareViewController::closePageLog()
{
    OVLogsObject::sendPageLogForOtherPage();
    OVLogsObject::beginShowPage(OVLogsObject::shareObject()->recordPageId);
}

void ShareViewController::hideAnimation()
{
    // Ignores further close requests until the running slide-out's completion clears the flag.
    if (isAnimating)
        return;
    isAnimating = true;
    if (platformView && landscape)
        hideInLandscapeAnimation();
    else
        hideInportraitAnimation(false);
}

void ShareViewController::hideInportraitAnimation(bool fromButton)
{
    std::weak_ptr<ShareViewController> weak = self<ShareViewController>();
    // Runs after the slide-out, or at once when nothing moves. It restores the alpha so the next
    // show starts visible, then drops the window.
    auto finish = [weak](bool) {
        if (auto panel = weak.lock()) {
            auto moving =
                panel->platformView ? std::static_pointer_cast<ui::View>(panel->platformView) : panel->webBackView;
            if (moving)
                moving->setAlpha(1);
            panel->dropWindow();
            panel->isAnimating = false;
        }
    };
    const double longer = longerSide();
    const double shorter = shorterSide();
    std::shared_ptr<ui::View> moving;
    double height = 0;
    if (platformView) {
        moving = platformView;
        // The grid always slides out from this fixed band, so its frame jumps to the band first,
        // whatever height it was shown at.
        height = kSlideOutBand;
    } else {
        moving = webBackView;
        height = webBackView ? webBackView->frame().height() : 0;
    }
    if (moving) {
        moving->setAlpha(1);
        moving->setFrame(ui::Rect(0, longer - height, shorter, height));
        ui::View::animate(
            kSlideDuration,
            [moving, longer, shorter, height] {
                moving->setAlpha(0);
                moving->setFrame(ui::Rect(0, longer, shorter, height));
            },
            finish);
    } else {
        finish(true);
    }
    // Only a button close logs the cancel and closes the page log here; the other callers come
    // through hideAnimation(bool), which closes the page log itself.
    if (fromButton) {
        OVLogsObject::sendActionLogEventType(kCancelEvent);
        closePageLog();
    }
}

void ShareViewController::hideInLandscapeAnimation()
{
    std::weak_ptr<ShareViewController> weak = self<ShareViewController>();
    auto grid = platformView;
    // Keeps x, width and height and moves only y to the screen's current height, so the sideways
    // grid drops straight down.
    const ui::Rect from = grid->frame();
    const double screenHeight = ui::Screen::main().bounds().height();
    ui::View::animate(
        kSlideDuration,
        [grid, from, screenHeight] {
            grid->setFrame(ui::Rect(from.minX(), screenHeight, from.width(), from.height()));
            grid->setAlpha(0);
        },
        [weak](bool) {
            if (auto panel = weak.lock()) {
                panel->platformView->setAlpha(1);
                panel->dropWindow();
                panel->isAnimating = false;
            }
        });
}

void ShareViewController::dropWindow()
{
    if (!shareWindow)
        return;
    // shareWindow is cleared before the window is hidden, so getShareWindowStutas and any nested
    // hide already see no window.
    auto window = std::move(shareWindow);
    window->setHidden(true);
    window->setRootViewController(nullptr);
}

void ShareViewController::userTapAction()
{
    OVLogsObject::sendActionLogEventType(kCancelEvent);
    hideAnimation(true);
}

// ---- Choosing ----

std::string ShareViewController::getSharePlatform() const
{
    // Only indices 0 to 5 map to a code.
    return platform < kPlatforms.size() ? kPlatforms[platform].code : "";
}

void ShareViewController::quickShareVideoInfoPlatForm(unsigned platformIndex)
{
    platform = platformIndex;
    // Sina Weibo (0) and unknown indices leave needJump false; indices 1 to 5 set it.
    needJump = platformIndex >= 1 && platformIndex <= 5;
    shareAction();
}

void ShareViewController::webShareAction(int index)
{
    // The index is a position in platformList, whose order depends on the installed apps, so it is
    // mapped to a platform by name. With WeChat installed, index 0 is WeChat friends, which is
    // platform 1. An out-of-range index or an unknown name keeps the previous platform.
    if (index >= 0 && size_t(index) < platformList.size()) {
        const std::string& name = platformList[size_t(index)].platformName;
        for (unsigned i = 0; i < kPlatforms.size(); ++i)
            if (name == kPlatforms[i].name) {
                platform = i;
                OVLogsObject::sendActionLogEventType(kPlatforms[i].event);
                break;
            }
    }
    needJump = platform >= 1 && platform <= 5;
    // The panel starts closing first, and shareAction runs while the slide-out plays.
    hideAnimation(true);
    shareAction();
}

void ShareViewController::weblinkAction(int index)
{
    // Matched by name because isNoCopy can leave reload as the only row; index 0 then means action
    // 2.
    if (index >= 0 && size_t(index) < linkList.size()) {
        const std::string& name = linkList[size_t(index)].platformName;
        for (const auto& row : kLinks)
            if (name == row.name) {
                // The action reaches the delegate only when it also implements
                // ShareLinkActionTarget; the log event is sent either way.
                if (auto target = linkTarget())
                    target->linkAction(row.action);
                OVLogsObject::sendActionLogEventType(row.event);
                break;
            }
    }
    hideAnimation(true);
}

std::shared_ptr<ShareLinkActionTarget> ShareViewController::linkTarget() const
{
    return std::dynamic_pointer_cast<ShareLinkActionTarget>(delegate.lock());
}

// ---- Orientation ----

bool ShareViewController::shouldAutorotate() const
{
    // A picture share shown in portrait stays in portrait; otherwise rotation follows
    // forbidAutoRotating.
    if (isFromPicture && !landscape)
        return false;
    return !forbidAutoRotating;
}

unsigned ShareViewController::supportedInterfaceOrientations() const
{
    if (isFromPicture) {
        // Recomputes the mutable landscape flag as a side effect. For picture shares it comes from
        // the status bar, otherwise from whether a VR item is playing, and the grid callbacks then
        // read it.
        landscape = ui::isLandscape(ui::Orientation::shared().statusBarOrientation());
    } else {
        landscape = PlayItemInfo::isPlayVRType() || PlayItemInfo::isPlayVRVideoType();
    }
    return landscape ? ui::InterfaceOrientationMaskLandscape : ui::InterfaceOrientationMaskPortrait;
}

// ---- The grid ----

int ShareViewController::numberOfItemsInSection(ui::CollectionView&, int)
{
    return int(platformList.size());
}

std::shared_ptr<ui::CollectionViewCell> ShareViewController::cellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                                    const ui::IndexPath& indexPath)
{
    auto cell = ShareViewCell::cellWithCollectionView(collectionView, indexPath);
    if (!cell)
        return nullptr;
    // Rows past platformList keep whatever the dequeued cell last showed.
    if (indexPath.row >= 0 && size_t(indexPath.row) < platformList.size())
        cell->setPlatformInfo(platformList[size_t(indexPath.row)]);
    cell->setIsLandscape(landscape);
    cell->setNeedsUpdateConstraints();
    return cell;
}

ui::Size ShareViewController::sizeForItemAtIndexPath(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                                     const ui::IndexPath&)
{
    return ui::Size{metric("Share_cellWidth"), metric("Share_cellHeight")};
}

ui::EdgeInsets ShareViewController::insetForSectionAtIndex(ui::CollectionView&, ui::CollectionViewFlowLayout&, int)
{
    // The bottom inset is the same in both orientations; a 20-point metric gives 20, 15 or 14
    // depending on screen mode.
    const double bottom = byMode(metric("Share_botinset"), 6);
    if (landscape)
        return ui::EdgeInsets{metric("Share_topinset_landspace"), metric("Share_lrinset_landspace"), bottom,
                              metric("Share_lrinset_landspace")};
    return ui::EdgeInsets{metric("Share_topinset"), metric("Share_lrinset"), bottom, metric("Share_lrinset")};
}

double ShareViewController::minimumInteritemSpacingForSectionAtIndex(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                                                     int)
{
    if (landscape)
        return metric("Share_itemscape_landspace");
    // Only portrait spacing follows the screen mode: it is 5 less on 750×1334 and 1125×2001 and
    // unchanged elsewhere, since other is 0.
    return byMode(metric("Share_itemscape"), 0);
}

double ShareViewController::minimumLineSpacingForSectionAtIndex(ui::CollectionView&, ui::CollectionViewFlowLayout&, int)
{
    return byMode(metric(landscape ? "Share_vlineSpace_landspace" : "Share_vlineSpace"), 6);
}

ui::Size ShareViewController::referenceSizeForHeaderInSection(ui::CollectionView&, ui::CollectionViewFlowLayout&, int)
{
    // No header or footer views are laid out; the footer bar is a plain subview of the grid.
    return ui::Size{0, 0};
}

ui::Size ShareViewController::referenceSizeForFooterInSection(ui::CollectionView&, ui::CollectionViewFlowLayout&, int)
{
    return ui::Size{0, 0};
}

void ShareViewController::didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath)
{
    // The row is a platformList position; webShareAction resolves it to a platform by name.
    webShareAction(indexPath.row);
}
