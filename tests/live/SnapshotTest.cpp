// The live views drawn on both phones with the sandbox's channels and recommendations, for
// a look by eye: the strip, the list with its rows and its placeholder in each state, and
// the bill panel on today and on tomorrow.
#include "app/api/CommonNetwork.h"
#include "app/live/OVLiveBillController.h"
#include "app/live/OVLiveChannelCollectView.h"
#include "app/live/OVLiveDayBillViewController.h"
#include "app/live/OVLiveRecomTableView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/live/LiveTest.h"
#include "tests/support/Pictures.h"

namespace {

class SnapshotTest : public LiveTest {
protected:
    // Animations are reset before the base fixture tears down, so a panel animation started and
    // advanced by one test does not carry its state into the next.
    void TearDown() override
    {
        ui::animation::reset();
        LiveTest::TearDown();
    }

    // Channels and the first recommendations page from the sandbox, stored.
    void fetch()
    {
        // The two requests are started together and their callbacks only raise flags; waitFor
        // polls until both have answered. Because this ASSERT sits in a helper, a failure leaves
        // only fetch, so the test checks the stored channels again itself.
        bool channels = false, recommendations = false;
        CommonNetwork::requestOVLiveChannelInfoWithFinishBlock([&](auto) { channels = true; });
        CommonNetwork::requestOVRecommendLiveInfoPositionId(std::nullopt, [&](auto, bool) { recommendations = true; });
        ASSERT_TRUE(waitFor([&] { return channels && recommendations; }));
    }

    // Both sizes are read from the current device profile on every call, so they follow each
    // useProfile switch.
    static double width() { return base::DeviceProfile::current().pointWidth; }
    static double height() { return base::DeviceProfile::current().pointHeight; }

    // A new strip is built for each use: once to draw on its own and once more as each list's
    // header.
    std::shared_ptr<OVLiveChannelCollectView> strip()
    {
        auto view = OVLiveChannelCollectView::initOVLiveChannelCollectViewWithFrame(
            ui::Rect(0, 0, width(), key("Live_channel_height")));
        // The channels come from what fetch stored. playingIndex 1 puts the playing mark on the
        // second item, so the snapshot shows both the marked and the plain look.
        view->channelsArray = OVLiveChannelInfo::getRecommendLiveChannels();
        view->playingIndex = 1;
        view->reloadData();
        return view;
    }

    std::shared_ptr<OVLiveRecomTableView> list(double h)
    {
        // The footer is hidden so that only rows, header and placeholders appear in the pictures.
        auto view = OVLiveRecomTableView::initWithFrame(ui::Rect(0, 0, width(), h), ui::TableViewStyle::Grouped, {});
        view->setFooterViewIsHidden(true);
        return view;
    }

    // Waits until every picture the laid-out view asked for has arrived (or failed).
    void settlePictures(ui::View& view)
    {
        // The first layout makes the cells ask for their pictures. The wait allows up to 30
        // seconds. The second layout places what arrived. The checks then require at least one
        // request and no request the sandbox left unserved.
        view.layoutIfNeeded();
        EXPECT_TRUE(waitFor(testsupport::picturesLoaded, 30));
        view.layoutIfNeeded();
        const auto pictures = testsupport::pictureRequests(*server);
        EXPECT_GT(pictures.asked, 0u);
        EXPECT_TRUE(pictures.notServed.empty()) << pictures.notServed.front();
    }

    // The file name joins view and profile, for example "live-strip-750x1334".
    void write(ui::View& view, const std::string& name, const std::string& profile)
    {
        view.layoutIfNeeded();
        EXPECT_TRUE(ui::snapshot(view, testsupport::snapshotFile("live-" + name + "-" + profile)));
    }
};

} // namespace

TEST_F(SnapshotTest, StripListAndPanelOnBothPhones)
{
    startSandbox(true);
    // Each image the views draw must be present in the bundle. A missing one is named in the
    // failure rather than showing up as a blank in a picture.
    for (const char* name :
         {"live_channel_default", "live_pic_default", "live_billClose", "noNetwork", "failIcon", "loadIcon"})
        EXPECT_TRUE(ui::Image::named(name)) << name;
    fetch();
    ASSERT_FALSE(OVLiveChannelInfo::getRecommendLiveChannels().empty());
    // Everything below is rebuilt for each profile, because widths, heights and keyed sizes are
    // read from the current profile.
    for (const std::string profile : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(profile);
        useProfile(profile);

        auto s = strip();
        settlePictures(*s);
        write(*s, "strip", profile);

        auto rows = list(height() - 64 - 49 - key("BigVideoPicCell_pic_height"));
        rows->setTableHeaderView(strip());
        rows->setRecommendLiveInfos(OVLiveRecommendInfo::getAllOVLiveRecommendInfo());
        rows->reloadData();
        settlePictures(*rows);
        write(*rows, "list-rows", profile);

        // Each face pairs a file name with the member function that puts an empty list into one
        // placeholder state. The function is called through ->* on the list.
        struct Face {
            const char* name;
            void (OVLiveRecomTableView::*show)();
        } faces[] = {{"list-waiting", &OVLiveRecomTableView::showNoRecommendCellWaitingView},
                     {"list-nonetwork", &OVLiveRecomTableView::showNoRecommendCellFailDefaultView},
                     {"list-failed", &OVLiveRecomTableView::showNoRecommendCellFailRetryView}};
        for (const auto& face : faces) {
            // An empty list is only as tall as one channel line plus one placeholder row, so the
            // picture holds just the placeholder.
            auto empty = list(key("Live_channel_line_height") + OVLiveRecomTableView::oneLineHeight());
            (empty.get()->*face.show)();
            empty->reloadData();
            write(*empty, face.name, profile);
        }

        // The panel over a stand-in of the live tab (a black player over the list).
        ui::HeadlessHost host(base::DeviceProfile::current());
        // A black full-screen view sits at the back, and the list is placed below a top region 64
        // points plus one big picture tall.
        auto tab = std::make_shared<ui::View>(ui::Rect(0, 0, width(), height()));
        tab->setBackgroundColor(ui::Color::black());
        auto under = list(height() - 64 - key("BigVideoPicCell_pic_height"));
        under->setFrame(ui::Rect(0, 64 + key("BigVideoPicCell_pic_height"), width(), under->frame().height()));
        under->setTableHeaderView(strip());
        under->setRecommendLiveInfos(OVLiveRecommendInfo::getAllOVLiveRecommendInfo());
        under->reloadData();
        tab->addSubview(under);
        host.setRootView(tab);
        auto panel = ui::ViewController::make<OVLiveBillController>();
        panel->setLiveChannelInfo(OVLiveChannelInfo::getRecommendLiveChannels().front());
        // The panel is given the first channel, animated in and made visible. The host then
        // settles the layout.
        panel->showBillViewAnimaiton();
        panel->view()->setHidden(false);
        host.settle();
        // The picture is taken only after today's bill controller exists and its bills have
        // loaded. The 0.3 second advance lets the show animation finish.
        ASSERT_TRUE(waitFor([&] { return panel->billControllers[0] && panel->billControllers[0]->liveBills; }));
        advance(0.3);
        host.settle();
        auto today = ui::HeadlessHost::renderScreen();
        ASSERT_TRUE(today);
        EXPECT_TRUE(today->writePng(testsupport::snapshotFile("live-panel-today-" + profile)));

        // A touch-up on the second title item switches the panel to tomorrow, and the wait is for
        // the second controller's bills.
        panel->liveBillView()->titleItemViews()[1]->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        ASSERT_TRUE(waitFor([&] { return panel->billControllers[1]->liveBills.has_value(); }));
        advance(0.3);
        host.settle();
        auto tomorrow = ui::HeadlessHost::renderScreen();
        ASSERT_TRUE(tomorrow);
        EXPECT_TRUE(tomorrow->writePng(testsupport::snapshotFile("live-panel-tomorrow-" + profile)));
        // The panel is hidden and its animation run out before the next profile builds a new one.
        panel->hiddenBillViewAnimation();
        advance(0.3);
    }
}
