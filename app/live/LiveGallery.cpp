/*
 * Builds a standalone scrolling page that shows the live tab's channel strip over its recommend
 * list, followed by the list's placeholder row in each state. prepare must run first to set up the
 * app state, layout sizes, reachability and the database. makeRoot keeps the strip, list and bill
 * panel in a function-local static so the network callbacks can reach them later. Channels fill
 * the strip and open a bill panel for the first one; recommendations are read back from the store
 * into the list.
 */
#include "app/live/LiveGallery.h"

#include "app/api/CommonNetwork.h"
#include "app/foundation/AppState.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/ViewScreenSizes.h"
#include "app/live/OVLiveBillController.h"
#include "app/live/OVLiveChannelCollectView.h"
#include "app/live/OVLiveRecomTableView.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/model/OVLiveRecommendInfo.h"
#include "app/model/OrvelDB.h"
#include "platform/base/DeviceProfile.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace LiveGallery {

namespace {

double galleryWidth()
{
    return ViewScreenSizes::portraitWidth();
}

// A 28-point band the gallery's width, its text indented by two spaces.
std::shared_ptr<ui::Label> caption(const std::string& text, double y)
{
    auto label = std::make_shared<ui::Label>(ui::Rect(0, y, galleryWidth(), 28));
    label->setText("  " + text);
    label->setFont(ui::Font::system(13));
    label->setTextColor(ui::Color::rgba255(102, 102, 102));
    label->setBackgroundColor(ui::Color::rgba255(249, 249, 249));
    return label;
}

// What the gallery keeps alive while it shows.
struct Held {
    std::shared_ptr<OVLiveChannelCollectView> strip;
    std::shared_ptr<OVLiveRecomTableView> list;
    std::shared_ptr<OVLiveBillController> panel;
};

// The static lives for the whole program; each makeRoot call replaces its strip and list.
Held& held()
{
    static Held h;
    return h;
}

// The strip is reset to index 0 and reloaded before the empty check, so an empty list still clears
// it. A panel is made only for a first channel, and its closeBlock drops the held panel when it
// closes.
void showChannels(const std::vector<std::shared_ptr<OVLiveChannelInfo>>& channels)
{
    auto& h = held();
    h.strip->channelsArray = channels;
    h.strip->playingIndex = 0;
    h.strip->reloadData();
    if (channels.empty())
        return;
    h.panel = ui::ViewController::make<OVLiveBillController>();
    h.panel->setLiveChannelInfo(channels.front());
    h.panel->relodCurrentLiveBillView();
    h.panel->showBillViewAnimaiton();
    h.panel->view()->setHidden(false);
    h.panel->closeBlock = [] { held().panel.reset(); };
}

} // namespace

// Creates only what is missing: state, layout sizes and reachability. It returns true at once when
// the database is already open, and otherwise succeeds only when OrvelDB::open returns non-null.
bool prepare(std::string* error)
{
    auto state = AppState::current();
    if (!state) {
        state = std::make_shared<AppState>();
        AppState::setCurrent(state);
    }
    if (!state->autoLayoutSize)
        state->autoLayoutSize = std::make_shared<OrvelLayoutSize>(base::DeviceProfile::current());
    if (!state->reachability)
        state->reachability = net::Reachability::forInternet();
    if (OrvelDB::context().isOpen())
        return true;
    return OrvelDB::open(error) != nullptr;
}

std::shared_ptr<ui::View> makeRoot()
{
    auto& h = held();
    const double width = galleryWidth();
    const double height = base::DeviceProfile::current().pointHeight;
    auto scroll = std::make_shared<ui::ScrollView>();
    scroll->setBackgroundColor(ui::Color::rgba255(238, 238, 238));

    // The strip over the list, as the live tab shows them.
    double y = 0;
    scroll->addSubview(caption("频道条与推荐列表", y));
    y += 28;
    // The list is one screen tall less its caption, so caption and list together fill the first
    // screen.
    h.list = OVLiveRecomTableView::initWithFrame(ui::Rect(0, y, width, height - 28), ui::TableViewStyle::Grouped, {});
    h.strip = OVLiveChannelCollectView::initOVLiveChannelCollectViewWithFrame(
        ui::Rect(0, 0, width, OrvelLayoutSize::sizeForKey("Live_channel_height")));
    h.list->setTableHeaderView(h.strip);
    h.list->showNoRecommendCellWaitingView();
    h.list->reloadData();
    scroll->addSubview(h.list);
    y += height - 28;

    // The placeholder row in each of its states.
    struct Face {
        const char* title;
        void (OVLiveRecomTableView::*show)();
    };
    const Face faces[] = {
        {"加载中", &OVLiveRecomTableView::showNoRecommendCellWaitingView},
        {"无网络", &OVLiveRecomTableView::showNoRecommendCellFailDefaultView},
        {"加载失败", &OVLiveRecomTableView::showNoRecommendCellFailRetryView},
    };
    const double rowHeight = OVLiveRecomTableView::oneLineHeight();
    for (const Face& face : faces) {
        scroll->addSubview(caption(face.title, y));
        y += 28;
        auto empty =
            OVLiveRecomTableView::initWithFrame(ui::Rect(0, y, width, rowHeight), ui::TableViewStyle::Plain, {});
        (empty.get()->*face.show)();
        empty->setFooterViewIsHidden(true);
        empty->reloadData();
        scroll->addSubview(empty);
        y += rowHeight;
    }
    // The content height is the running y: for example, 28 + (height - 28) + 3 × (28 + rowHeight).
    scroll->setContentSize({width, y});

    CommonNetwork::requestOVLiveChannelInfoWithFinishBlock([](auto channels) {
        // An empty reply falls back to the stored recommended channels.
        showChannels(channels.empty() ? OVLiveChannelInfo::getRecommendLiveChannels() : channels);
    });
    CommonNetwork::requestOVRecommendLiveInfoPositionId(std::nullopt, [](auto, bool success) {
        auto& list = held().list;
        // The list is refilled from the store whatever the reply; it shows the retry row when the
        // store is empty or the request failed.
        list->setRecommendLiveInfos(OVLiveRecommendInfo::getAllOVLiveRecommendInfo());
        if (list->recommendLiveInfos().empty() || !success)
            list->showNoRecommendCellFailRetryView();
        list->reloadData();
    });
    return scroll;
}

} // namespace LiveGallery
