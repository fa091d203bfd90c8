/*
 * Drives the settings table: two sections of two rows built once, each cell wired to one switch
 * handler through a tag that encodes its position, with each switch read from and written to the
 * standard settings store. The cache row shows the last measured image-cache size and starts a new
 * background measurement each time it is configured; a generation counter lets only the newest
 * measurement update the row. Selecting that row measures again and shows the confirmation sheet
 * for a clearable size, whose action runs the clearing; its end resets the stored size and reloads
 * the row. Five quick taps on the title lay a device-info table over the settings table.
 */
#include "app/mine/OVSettingViewController.h"

#include "app/api/CommonNetwork.h"
#include "app/foundation/AppBundle.h"
#include "app/foundation/DeviceInfo.h"
#include "app/mine/MineStyle.h"
#include "app/mine/OVAboutViewController.h"
#include "app/mine/OVDeviceInfoTableView.h"
#include "app/mine/OVMineRowObject.h"
#include "app/mine/OVMineSectionView.h"
#include "app/mine/OVMineSettingCell.h"
#include "app/model/OVHomeWeMediaInfo.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/model/OVWeMediaInfo.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TopMessage.h"

#include <cmath>
#include <cstdio>

using MineStyle::metric;

namespace {

// Reuse identifier shared by every settings cell, so a dequeued cell is an OVMineSettingCell or
// nothing.
constexpr const char* kCellId = "mine_settting_cell";
// Holds the push choice as an integer: switchAction writes 2 for on and 1 for off, and a cell
// shows the switch on only for 2.
constexpr const char* kPushSetting = "kRemotePushNotification";
constexpr const char* kLightsOffSetting = "closelight";
constexpr const char* kPage = "my_setup";
// Position of the cache row as built by configureSoucreData (section 1, row 0); the measurement
// update and the reload after clearing both address this path, so moving the row means changing
// this too.
const ui::IndexPath kCacheIndex{1, 0};

} // namespace

OVSettingViewController::OVSettingViewController()
{
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    // Defaults: the shared image cache, and its own disk clearing as the removal step; both are
    // public and can be replaced before a clearing starts.
    imageCache = ui::ImageCache::shared();
    removeCacheFiles = [](ui::ImageCache& cache, std::function<void()> done) { cache.clearDisk(std::move(done)); };
}

OVSettingViewController::~OVSettingViewController()
{
    // A shown sheet sits in the app window, not in this view, so it is taken out of the window
    // when the controller goes away.
    if (m_sheetAlertView)
        m_sheetAlertView->hidden();
}

std::string OVSettingViewController::cacheSizeText(uint64_t bytes)
{
    char text[64];
    // Decimal megabytes with one decimal: 1,234,567 bytes gives 1.234567 and the text "1.2MB";
    // 49,999 bytes gives "0.0MB".
    std::snprintf(text, sizeof text, "%.1fMB", static_cast<double>(bytes) / 1000.0 / 1000.0);
    return text;
}

std::shared_ptr<OVMineExitView> OVSettingViewController::exitView()
{
    // Built on first request; the weak capture means the button's target never keeps the
    // controller alive, and a tap after it is gone does nothing.
    if (!m_exitView) {
        m_exitView = std::make_shared<OVMineExitView>(
            ui::Rect(0, 0, MineStyle::screenWidth(), metric("Mine_normal_cell_height")));
        std::weak_ptr<base::Object> weak = weak_from_this();
        m_exitView->exitButton->addTarget(
            [weak](ui::Control&) {
                if (auto self = weak.lock())
                    static_cast<OVSettingViewController&>(*self).userLogoutAction();
            },
            ui::ControlEventTouchUpInside);
    }
    return m_exitView;
}

std::shared_ptr<OVDeviceInfoTableView> OVSettingViewController::deviceTableView()
{
    if (!m_deviceTableView) {
        // Built hidden; tapTitleAction reveals it through configureDevieInfoData.
        m_deviceTableView = OVDeviceInfoTableView::initWithFrame(
            ui::Rect(0, 0, MineStyle::screenWidth(), MineStyle::screenHeight() - 64), ui::TableViewStyle::Plain);
        m_deviceTableView->setHidden(true);
    }
    return m_deviceTableView;
}

std::shared_ptr<OVSheetAlertView> OVSettingViewController::sheetAlertView()
{
    // Built once and reused for every clearing prompt; the controller goes in as a weak delegate,
    // and the sheet calls back only for its action button.
    if (!m_sheetAlertView)
        m_sheetAlertView = OVSheetAlertView::initSheetAlertWithTitle(
            std::nullopt, base::Value{"您确认要清除应用的缓存吗?", "(该操作不会删除已下载的视频)"}, std::string("清除"),
            "取消", std::dynamic_pointer_cast<OVSheetAlertViewDelegate>(shared_from_this()));
    return m_sheetAlertView;
}

void OVSettingViewController::viewDidLoad()
{
    OrvelBaseViewController::viewDidLoad();
    auto title = titleLabel();
    title->setText("设置");
    title->setUserInteractionEnabled(true);
    ui::ViewController* raw = this;
    title->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        [raw](ui::GestureRecognizer&) { static_cast<OVSettingViewController*>(raw)->tapTitleAction(); }));
    navigationItem()->setTitleView(title);
    view()->setBackgroundColor(ui::Color::white());

    // Added before the settings table, which therefore covers it until configureDevieInfoData
    // brings it to the front.
    view()->addSubview(deviceTableView());
    setttingTableView = std::make_shared<ui::TableView>(
        ui::Rect(0, 0, MineStyle::screenWidth(), MineStyle::screenHeight() - 64), ui::TableViewStyle::Plain);
    setttingTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    setttingTableView->setBackgroundColor(MineStyle::pageBackground());
    auto self = std::static_pointer_cast<OVSettingViewController>(shared_from_this());
    setttingTableView->setDataSource(self);
    setttingTableView->setDelegate(self);
    view()->addSubview(setttingTableView);
    // The rows must exist before the first reload, since counts and cells are read from
    // tableArray.
    configureSoucreData();
    setttingTableView->reloadData();
    // The log-out footer follows the sign-in state at load time; it is not added or removed later.
    if (OVLoginUserInfo::isLogin())
        setttingTableView->setTableFooterView(exitView());
}

void OVSettingViewController::configureSoucreData()
{
    // Builds the rows once; a second call keeps the existing table.
    if (!tableArray.empty())
        return;
    // Two sections of two rows; the cache row's place here must match kCacheIndex.
    tableArray = {{std::make_shared<OVMineRowObject>("消息推送", "", kPushRow),
                   std::make_shared<OVMineRowObject>("关灯模式播放", "", kLightsOffRow)},
                  {std::make_shared<OVMineRowObject>("清除软件缓存", "", kCacheRow),
                   std::make_shared<OVMineRowObject>("关于", "", kAboutRow)}};
}

void OVSettingViewController::viewDidAppear(bool animated)
{
    OrvelBaseViewController::viewDidAppear(animated);
    OVLogsObject::beginShowPage(kPage);
}

void OVSettingViewController::viewWillDisappear(bool animated)
{
    OrvelBaseViewController::viewWillDisappear(animated);
    // Closes a visible sheet so it does not stay in the window over the next screen.
    if (m_sheetAlertView && m_sheetAlertView->isVisible())
        m_sheetAlertView->hidden();
    OVLogsObject::sendPageLogForOtherPage();
}

int OVSettingViewController::numberOfSectionsInTableView(ui::TableView&)
{
    return static_cast<int>(tableArray.size());
}

int OVSettingViewController::numberOfRowsInSection(ui::TableView&, int section)
{
    if (section < 0 || static_cast<size_t>(section) >= tableArray.size())
        return 0;
    return static_cast<int>(tableArray[static_cast<size_t>(section)].size());
}

std::shared_ptr<ui::TableViewCell> OVSettingViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                  const ui::IndexPath& indexPath)
{
    // at() throws on a path outside tableArray rather than reading past it.
    const auto& section = tableArray.at(static_cast<size_t>(indexPath.section));
    const auto& row = section.at(static_cast<size_t>(indexPath.row));
    auto cell = std::dynamic_pointer_cast<OVMineSettingCell>(table.dequeueReusableCell(kCellId));
    if (!cell)
        cell = std::make_shared<OVMineSettingCell>(ui::TableViewCellStyle::Default, kCellId);
    const size_t n = section.size();
    // In a section of two or more, rows after the first are drawn as parts, and only the last row
    // shows the bottom line; in a two-row section row 0 is neither, row 1 is both.
    cell->setIsPart(n >= 2 && indexPath.row > 0);
    cell->setIsShowBtLine(static_cast<size_t>(indexPath.row) + 1 == n);
    auto& toggle = *cell->settingSwitch;
    // Tag is section times ten plus row, e.g. section 1 row 0 gives 10; switchAction splits it
    // back with / 10 and % 10, which holds while each section has fewer than ten rows.
    toggle.setTag(indexPath.section * 10 + indexPath.row);
    // A reused cell still holds the target added for its previous row; clearing first leaves one
    // handler per switch, so each change is handled once.
    toggle.removeAllTargets();
    std::weak_ptr<base::Object> weak = weak_from_this();
    toggle.addTarget(
        [weak](ui::Control& sender) {
            if (auto self = weak.lock())
                static_cast<OVSettingViewController&>(*self).switchAction(sender);
        },
        ui::ControlEventValueChanged);
    cell->setSettingObject(row);
    // Clears text left by a reused cell; only the cache row sets it again below.
    cell->setCacheString(std::nullopt);
    auto& settings = base::Settings::standard();
    switch (row->actionType) {
    case kPushRow: toggle.setOn(settings.getInt(kPushSetting) == 2); break;
    case kLightsOffRow: toggle.setOn(settings.getBool(kLightsOffSetting)); break;
    case kCacheRow:
        // Shows the last known size at once, then starts a new measurement that replaces it when
        // done.
        if (m_cacheBytes)
            cell->setCacheString(cacheSizeText(*m_cacheBytes));
        getCacheSizeShowSizeInCell();
        break;
    default: break;
    }
    return cell;
}

void OVSettingViewController::getCacheSizeShowSizeInCell(std::function<void(uint64_t)> then)
{
    // Each call takes a new generation; only the reply whose number is still current when it
    // reaches the main queue updates the stored size and the row.
    const uint64_t generation = ++m_measureGeneration;
    std::weak_ptr<base::Object> weak = weak_from_this();
    // The cache is captured on its own so the background read does not depend on the controller
    // still existing; no cache measures as zero bytes.
    std::shared_ptr<ui::ImageCache> cache = imageCache;
    base::dispatch::global([weak, cache, generation, then = std::move(then)] {
        const uint64_t bytes = cache ? cache->diskSize() : 0;
        base::dispatch::main([weak, generation, bytes, then] {
            auto self = std::static_pointer_cast<OVSettingViewController>(weak.lock());
            if (!self)
                return;
            // An older measurement that ends after a newer one changes nothing.
            if (generation == self->m_measureGeneration) {
                self->m_cacheBytes = bytes;
                // The text goes to the cache row shown now, never to a cell reused since.
                if (self->setttingTableView) {
                    auto cell = std::dynamic_pointer_cast<OVMineSettingCell>(
                        self->setttingTableView->cellForRowAtIndexPath(kCacheIndex));
                    if (cell && cell->settingObject() && cell->settingObject()->actionType == kCacheRow)
                        cell->setCacheString(cacheSizeText(bytes));
                }
            }
            // The continuation runs for stale measurements too, while the controller exists, and
            // gets the bytes this call measured.
            if (then)
                then(bytes);
        });
    });
}

double OVSettingViewController::rowHeight()
{
    // Zero marks the height as not yet read, so a metric of zero is looked up again on each call.
    if (normalCellHeight == 0)
        normalCellHeight = metric("Mine_normal_cell_height");
    return normalCellHeight;
}

double OVSettingViewController::gap()
{
    if (sectionHeight == 0)
        sectionHeight = metric("Mine_table_section_height");
    return sectionHeight;
}

double OVSettingViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&)
{
    return rowHeight();
}

double OVSettingViewController::heightForHeaderInSection(ui::TableView&, int section)
{
    // The first header gets a full gap and later ones half; footers mirror this, so with a gap of
    // 20 the table has 20 on top, 10 + 10 between sections and 20 at the bottom.
    return section == 0 ? gap() : gap() / 2;
}

double OVSettingViewController::heightForFooterInSection(ui::TableView&, int section)
{
    return static_cast<size_t>(section) + 1 == tableArray.size() ? gap() : gap() / 2;
}

std::shared_ptr<ui::View> OVSettingViewController::viewForHeaderInSection(ui::TableView&, int)
{
    // A new section view each call, line hidden, used only as blank spacing.
    auto view = std::make_shared<OVMineSectionView>();
    view->setIsHiddenLine(true);
    return view;
}

std::shared_ptr<ui::View> OVSettingViewController::viewForFooterInSection(ui::TableView&, int)
{
    auto view = std::make_shared<OVMineSectionView>();
    view->setIsHiddenLine(true);
    return view;
}

void OVSettingViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath)
{
    // Deselected before the bounds checks, so a tap on any row leaves no selection.
    table.deselectRowAtIndexPath(indexPath, true);
    if (static_cast<size_t>(indexPath.section) >= tableArray.size())
        return;
    const auto& section = tableArray[static_cast<size_t>(indexPath.section)];
    if (static_cast<size_t>(indexPath.row) >= section.size())
        return;
    switch (section[static_cast<size_t>(indexPath.row)]->actionType) {
    case kAboutRow:
        ViewControllerBase::pushViewController(
            *this, OrvelBaseViewController::initWithBackItem<OVAboutViewController>(), false);
        OVLogsObject::sendActionLogEventType(87);
        break;
    case kCacheRow:
        clearAPPCacheFiles();
        OVLogsObject::sendActionLogEventType(85);
        break;
    default: break;
    }
}

void OVSettingViewController::clearAPPCacheFiles()
{
    // No prompt while a clearing runs.
    if (isClearingCache)
        return;
    // Measured again off the main thread; the sheet asks only for a clearable size.
    std::weak_ptr<base::Object> weak = weak_from_this();
    // Runs on the main queue after measuring; it checks again that no clearing began meanwhile,
    // that at least kClearableBytes are cached and that this screen is still shown, since the user
    // may have left during the measurement.
    getCacheSizeShowSizeInCell([weak](uint64_t bytes) {
        auto self = std::static_pointer_cast<OVSettingViewController>(weak.lock());
        if (!self || self->isClearingCache || bytes < kClearableBytes || !ViewControllerBase::isViewShow(*self))
            return;
        self->sheetAlertView()->show();
    });
}

void OVSettingViewController::sheetAlertView(OVSheetAlertView&, ui::Button& button)
{
    // Only the action button starts the clearing.
    if (button.tag() == OVSheetAlertView::kActionTag)
        cacheClear();
}

void OVSettingViewController::cacheClear()
{
    // A second start while one runs, or without a cache, does nothing.
    if (isClearingCache || !imageCache)
        return;
    // Set before removal begins and cleared only in clearCachesEnd, which also keeps
    // clearAPPCacheFiles from prompting in between.
    isClearingCache = true;
    ui::TopMessage::show("正在努力清除中...", ui::TopMessageType::Message);
    std::weak_ptr<base::Object> weak = weak_from_this();
    std::shared_ptr<ui::ImageCache> cache = imageCache;
    // After removal the file count runs on a background queue and its result returns to the main
    // queue; if the controller is gone by then, the result is dropped.
    removeCacheFiles(*cache, [weak, cache] {
        // Success means no file is left; counted off the main thread.
        base::dispatch::global([weak, cache] {
            const bool success = cache->diskCount() == 0;
            base::dispatch::main([weak, success] {
                if (auto self = std::static_pointer_cast<OVSettingViewController>(weak.lock()))
                    self->clearCachesEnd(success);
            });
        });
    });
}

void OVSettingViewController::clearCachesEnd(bool success)
{
    if (success) {
        ui::TopMessage::show("清除成功", ui::TopMessageType::Message);
        // The size before the clearing is not shown again while the row is measured anew.
        m_cacheBytes.reset();
        // Reloading reconfigures the cache row, which through cellForRowAtIndexPath starts a new
        // measurement.
        if (setttingTableView)
            setttingTableView->reloadRows({kCacheIndex}, ui::TableViewRowAnimation::Automatic);
    } else {
        ui::TopMessage::show("清除失败", ui::TopMessageType::Message);
    }
    // Cleared on success and failure alike, so a new prompt can follow.
    isClearingCache = false;
}

void OVSettingViewController::switchAction(ui::Control& sender)
{
    const long tag = sender.tag();
    // Splits the tag from cellForRowAtIndexPath: tag 10 gives section 1, row 0; positions outside
    // tableArray are ignored.
    const size_t section = static_cast<size_t>(tag / 10);
    const size_t rowIndex = static_cast<size_t>(tag % 10);
    if (section >= tableArray.size() || rowIndex >= tableArray[section].size())
        return;
    const bool on = static_cast<ui::Switch&>(sender).isOn();
    auto& settings = base::Settings::standard();
    auto app = AppDelegate::shared();
    switch (tableArray[section][rowIndex]->actionType) {
    case kPushRow:
        // On stores 2 and has the app delegate send its token; off stores 1 and asks the server to
        // delete the token's registration, ignoring the reply.
        if (on) {
            settings.setInt(kPushSetting, 2);
            app->sendToken();
            OVLogsObject::sendActionLogEventType(83);
        } else {
            settings.setInt(kPushSetting, 1);
            CommonNetwork::registerPush(app->token, "delete", "", [](std::string) {});
            OVLogsObject::sendActionLogEventType(84);
        }
        break;
    case kLightsOffRow:
        settings.setBool(kLightsOffSetting, on);
        OVLogsObject::sendActionLogEventType(on ? 90 : 91);
        break;
    default: break;
    }
    // Flushed after either switch so the new value is written out.
    settings.synchronize();
}

void OVSettingViewController::tapTitleAction()
{
    const double now = base::Clock::current().now();
    // The first tap of a series stamps its time; taps two to four only count.
    if (++tapCount == 1)
        beginInterval = now;
    if (tapCount < 5)
        return;
    // The fifth tap ends the series whatever its timing, so the next tap starts a new one.
    tapCount = 0;
    endInterval = now;
    // The span is truncated to whole seconds: 2.9 seconds counts as 2 and reveals the table, 3.0
    // does not; once shown it is not built again.
    if (std::trunc(endInterval - beginInterval) <= 2 && !showDeviceInfo) {
        showDeviceInfo = true;
        configureDevieInfoData();
    }
}

void OVSettingViewController::configureDevieInfoData()
{
    // Each fact is a row object of action type 0, none of the row kinds.
    auto line = [](const std::string& text) { return std::make_shared<OVMineRowObject>(text, "", 0); };
    auto table = deviceTableView();
    table->infosArray = {line("DeviceToken: " + AppDelegate::shared()->token),
                         line("Device: " + DeviceInfo::GetDeviceModel()),
                         line("System Version: " + DeviceInfo::GetSystemVersion()),
                         line("App Version: " + AppBundle::shortVersion()),
                         line("UUID: " + DeviceInfo::GetOpenUDID()),
                         line("Current Network: " + DeviceInfo::GetNetWorkState())};
    table->reloadData();
    table->setHidden(false);
    view()->bringSubviewToFront(table);
}

void OVSettingViewController::userLogoutAction()
{
    // Stored profile, sign-in and subscription data go before the return to the root screen.
    OVHomeWeMediaInfo::deleteUserWemediaInfo();
    OVLoginUserInfo::deleteLoginUserInfo();
    OVWeMediaInfo::deleteMySubscribeWeMedais();
    ViewControllerBase::popToRootViewController(*this, true, false);
    OVLogsObject::sendActionLogEventType(89);
}
