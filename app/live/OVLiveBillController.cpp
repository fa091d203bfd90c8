/*
 * Runs the programme bill panel: the controller owns a full-screen window, its own dimmed view and
 * one OVLiveBillView that it serves as data source and delegate. Showing makes it the window's
 * root and slides the bill up from below the screen to shownTop(); hiding slides it back and lets
 * the window go when the slide ends. Each layout pass recomputes the day titles and rebuilds the
 * bill only when they changed. Day pages are child controllers made once per index. The controller
 * must be owned by a shared_ptr, since it calls shared_from_this().
 */
#include "app/live/OVLiveBillController.h"

#include <algorithm>

#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/live/LivePublisherTime.h"
#include "app/live/OVLiveDayBillViewController.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/DeviceProfile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

namespace {

// The longer screen side in points, so the panel gets the same size in either orientation.
double panelLongSide()
{
    const auto& p = base::DeviceProfile::current();
    return std::max(p.pointWidth, p.pointHeight);
}

double panelShortSide()
{
    const auto& p = base::DeviceProfile::current();
    return std::min(p.pointWidth, p.pointHeight);
}

double panelPlayerHeight()
{
    return OrvelLayoutSize::sizeForKey("BigVideoPicCell_pic_height");
}

constexpr const char* kTodayTitle = "今天";

ui::Color dimColor()
{
    return ui::Color::rgba255(0, 0, 0, 0.3);
}

} // namespace

OVLiveBillController::OVLiveBillController()
{
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}

OVLiveBillController::~OVLiveBillController() = default;

double OVLiveBillController::shownTop()
{
    return panelPlayerHeight() + 64;
}

void OVLiveBillController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(dimColor());
}

std::shared_ptr<OVLiveBillView> OVLiveBillController::liveBillView()
{
    if (!m_liveBillView) {
        // Starts just below the screen and is sized so that at shownTop() its bottom meets the
        // screen's bottom: with a long side of 812 and a player 211 high, it is 812 - 211 - 64 =
        // 537 tall, and 275 + 537 = 812.
        m_liveBillView = OVLiveBillView::initWithFrame(
            ui::Rect(0, panelLongSide(), panelShortSide(), panelLongSide() - panelPlayerHeight() - 64));
        auto self = std::static_pointer_cast<OVLiveBillController>(shared_from_this());
        m_liveBillView->billDataSource = std::shared_ptr<OVLiveBillViewDataSource>(self, self.get());
        m_liveBillView->billDelegate = std::shared_ptr<OVLiveBillViewDelegate>(self, self.get());
        // No titles are built yet, so this only records page 0 and tells the delegate, which finds
        // no page yet.
        m_liveBillView->setSelectIndex(0);
        std::weak_ptr<OVLiveBillController> weak = self;
        // Captured weakly so the button, which the view owns, does not own the controller that
        // owns the view.
        m_liveBillView->closeButton()->addTarget(
            [weak](ui::Control&) {
                if (auto controller = weak.lock())
                    controller->closeBillAction();
            },
            ui::ControlEventTouchUpInside);
    }
    return m_liveBillView;
}

std::shared_ptr<ui::Window> OVLiveBillController::window()
{
    if (!m_liveBillWindow) {
        const auto& p = base::DeviceProfile::current();
        m_liveBillWindow = std::make_shared<ui::Window>(ui::Rect(0, 0, p.pointWidth, p.pointHeight));
        m_liveBillWindow->setWindowLevel(ui::WindowLevelNormal);
        m_liveBillWindow->setBackgroundColor(ui::Color::clear());
        m_liveBillWindow->setHidden(false);
    }
    return m_liveBillWindow;
}

void OVLiveBillController::setLiveChannelInfo(const std::shared_ptr<OVLiveChannelInfo>& channel)
{
    // Compared by pointer; the reload asks for every day page again, which hands each page the new
    // channelId.
    if (channel == m_liveChannelInfo)
        return;
    m_liveChannelInfo = channel;
    liveBillView()->reloadBillView();
}

void OVLiveBillController::relodCurrentLiveBillView()
{
    if (dayBillVC)
        dayBillVC->autoFocusBillTableViewToCurrentBill();
}

void OVLiveBillController::showBillViewAnimaiton()
{
    auto panel = window();
    auto self = std::static_pointer_cast<OVLiveBillController>(shared_from_this());
    panel->setRootViewController(self);
    panel->addSubview(view());
    // Dimmed again because hiding clears the backdrop.
    view()->setBackgroundColor(dimColor());
    auto bill = liveBillView();
    ui::View::animate(kSlideDuration, [bill] {
        ui::Rect frame = bill->frame();
        bill->setFrame(ui::Rect(frame.x(), shownTop(), frame.width(), frame.height()));
    });
}

void OVLiveBillController::hiddenBillViewAnimation()
{
    if (!m_liveBillWindow)
        return;
    auto bill = liveBillView();
    auto backdrop = view();
    // The animation keeps the panel until the window is let go. The dimmed backdrop clears
    // with the slide, so it never outstays the bill.
    auto self = std::static_pointer_cast<OVLiveBillController>(shared_from_this());
    ui::View::animate(
        kSlideDuration,
        [bill, backdrop] {
            ui::Rect frame = bill->frame();
            bill->setFrame(ui::Rect(frame.x(), panelLongSide(), frame.width(), frame.height()));
            backdrop->setBackgroundColor(ui::Color::clear());
        },
        [self](bool) {
            // Holding self keeps the controller alive until the slide ends; this check covers an
            // earlier hide whose completion already let the window go.
            if (auto panel = self->m_liveBillWindow) {
                panel->setHidden(true);
                panel->setRootViewController(nullptr);
                self->m_liveBillWindow.reset();
            }
        });
}

void OVLiveBillController::closeBillAction()
{
    OVLogsObject::sendActionLogEventType(37);
    hiddenBillViewAnimation();
    // closeBlock runs right away, while the slide is still going.
    closedByItself();
}

void OVLiveBillController::closedByItself()
{
    if (closeBlock) {
        // Called through a copy, so the block may clear or replace closeBlock while it runs.
        auto block = closeBlock;
        block();
    }
}

void OVLiveBillController::touchesEnded(const ui::TouchSet&, const ui::Event&)
{
    // Without a window the panel is already hidden, so a late touch neither slides it again nor
    // runs closeBlock.
    if (!m_liveBillWindow)
        return;
    hiddenBillViewAnimation();
    closedByItself();
}

void OVLiveBillController::viewDidLayoutSubviews()
{
    ui::ViewController::viewDidLayoutSubviews();
    generatLiveDayData();
    // Rebuilt when the titles change (a new day on the server's clock) or the bill is not in place.
    if (menuList != m_builtDays || liveBillView()->superview() != view())
        configerLivingPlayerVC();
}

void OVLiveBillController::configerLivingPlayerVC()
{
    auto bill = liveBillView();
    view()->addSubview(bill);
    m_builtDays = menuList;
    bill->reloadBillView();
    closeButton = bill->closeButton();
}

void OVLiveBillController::generatLiveDayData()
{
    // The server's now, named on the publisher's calendar (UTC+8 keeps no summer time, so
    // a day there is always 24 hours).
    const double now = GeneralUtils::currentTimeStamp();
    // With now on a Monday at 23:30 on the publisher's clock, the next two names are Tuesday's and
    // Wednesday's. That gives today's title, "Tue" and "Wed" in an English locale, keyed "1", "2"
    // and "3".
    const std::string name1 = LivePublisherTime::weekdayName(now + 86400);
    const std::string name2 = LivePublisherTime::weekdayName(now + 2 * 86400);
    menuList = {kTodayTitle, name1, name2};
    daysDic = {{kTodayTitle, "1"}, {name1, "2"}, {name2, "3"}};
}

std::vector<std::string> OVLiveBillController::liveDaysForliveBillView(OVLiveBillView&)
{
    return menuList;
}

std::shared_ptr<ui::View> OVLiveBillController::liveBillView(OVLiveBillView&, long day)
{
    // operator[] inserts an empty slot for a new day, which is filled at once, so each index gets
    // one child controller that later reloads reuse.
    auto& page = billControllers[day];
    if (!page) {
        page = ui::ViewController::make<OVLiveDayBillViewController>();
        addChildViewController(page);
    }
    const auto index = static_cast<size_t>(day);
    // An index past the titles, or a negative one (huge once cast), leaves the page's day key as
    // it was.
    if (index < menuList.size()) {
        auto key = daysDic.find(menuList[index]);
        page->day = key != daysDic.end() ? key->second : std::string();
    }
    page->channelId = m_liveChannelInfo ? m_liveChannelInfo->channelId() : std::string();
    // Only the first page loads here; the others load when their page appears, and a page that
    // already has bills is only refocused.
    if (day == 0) {
        dayBillVC = page;
        if (page->liveBills)
            page->autoFocusBillTableViewToCurrentBill();
        else
            page->requestBillDataBlock(nullptr);
    }
    return page->view();
}

std::shared_ptr<ui::Button> OVLiveBillController::titleItemViewForliveBillView(OVLiveBillView&)
{
    auto item = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    item->setTitleColor(ui::Color::rgba255(245, 67, 67), ui::ControlStateSelected);
    item->setTitleColor(ui::Color::rgba255(54, 54, 54), ui::ControlStateNormal);
    return item;
}

double OVLiveBillController::heightForTitleViewOfLiveBillView(OVLiveBillView&)
{
    return OrvelLayoutSize::sizeForKey("LivePlay_bill_headHeight");
}

void OVLiveBillController::liveBillViewDidAppearPageViewIndex(OVLiveBillView&, long index)
{
    // find, not operator[], so an index with no page stores nothing and leaves dayBillVC empty.
    auto found = billControllers.find(index);
    dayBillVC = found != billControllers.end() ? found->second : nullptr;
    if (!dayBillVC)
        return;
    if (dayBillVC->liveBills)
        dayBillVC->autoFocusBillTableViewToCurrentBill();
    else
        dayBillVC->requestBillDataBlock(nullptr);
}

void OVLiveBillController::closeBillViewsActionForliveBillView(OVLiveBillView&) { }
