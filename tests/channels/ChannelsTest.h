/*
 * Test helpers for the channel order views. OrderEvents turns each delegate callback from either
 * order view into a short text, kept in call order. ChannelsTest builds unsaved channel rows,
 * places one order view below a 64-point bar inside a full-screen root on a headless host, and
 * turns tiles into window points for taps and presses. A test must call onPhone first, because
 * putOnScreen uses host. The shown view's delegate is the shared events object, which tests drain
 * with take(). TearDown releases the views before the host and sets the screen back to 750x1334,
 * so each test starts from the same phone.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/channels/OVChannelOrderView.h"
#include "app/channels/OVNewsChannelOrderView.h"
#include "app/model/NewsChannel.h"
#include "app/model/OVChannelInfo.h"
#include "app/model/OrvelDB.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Screen.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/cells/CellsTest.h"

// What the order views tell their delegate, as short texts in order.
struct OrderEvents : OVChannelOrderViewDelegate, OVNewsChannelOrderViewDelegate {
    // Texts in arrival order. Both delegate kinds write the same words for edit, select and long
    // presses, so the texts alone do not tell which view sent them.
    std::vector<std::string> events;
    // At a reduce, whether the view's own list still held the channel.
    bool listHeldReduced = false;

    void channelOrderViewChangeButtonOrderBeginOrFinish(OVChannelOrderView&, bool isEdit) override
    {
        events.push_back(isEdit ? "edit on" : "edit off");
    }
    void channelOrderViewDidSelectChannelForChannelInfo(OVChannelOrderView&,
                                                        const std::shared_ptr<OVChannelInfo>& c) override
    {
        events.push_back("select " + c->channelId());
    }
    void channelOrderViewAddChannerInfoForOrderView(OVChannelOrderView&,
                                                    const std::shared_ptr<OVChannelInfo>& c) override
    {
        events.push_back("add " + c->channelId());
    }
    void channelOrderViewReduceChannerInfoForOrderView(OVChannelOrderView& view,
                                                       const std::shared_ptr<OVChannelInfo>& c) override
    {
        // The check happens inside the callback, before the text is pushed. This lets a test tell
        // whether the view removed the channel from orderedArray before or after telling the
        // delegate.
        listHeldReduced = std::find(view.orderedArray.begin(), view.orderedArray.end(), c) != view.orderedArray.end();
        events.push_back("reduce " + c->channelId());
    }
    void moreChannelsSelectChannelOrderView(OVChannelOrderView&) override { events.push_back("more"); }
    void longPressMoveItemViewInChannelOrderView(OVChannelOrderView&) override { events.push_back("move"); }
    void longPressBeginItemViewInChannelOrderView(OVChannelOrderView&) override { events.push_back("begin"); }
    void longPressEndItemViewInChannelOrderView(OVChannelOrderView&) override { events.push_back("end"); }

    void newsChannelOrderViewChangeButtonOrderBeginOrFinish(OVNewsChannelOrderView&, bool isEdit) override
    {
        events.push_back(isEdit ? "edit on" : "edit off");
    }
    void newsChannelOrderViewDidSelectChannelForChannelInfo(OVNewsChannelOrderView&,
                                                            const std::shared_ptr<NewsChannel>& c) override
    {
        events.push_back("select " + c->channelId());
    }
    void longPressMoveItemViewInChannelOrderView(OVNewsChannelOrderView&) override { events.push_back("move"); }
    void longPressBeginItemViewInChannelOrderView(OVNewsChannelOrderView&) override { events.push_back("begin"); }
    void longPressEndItemViewInChannelOrderView(OVNewsChannelOrderView&) override { events.push_back("end"); }

    // std::exchange returns the texts and leaves the list empty, so the next take sees only later
    // events.
    std::vector<std::string> take() { return std::exchange(events, {}); }
};

// The channel editors' views on a headless phone: unsaved channel rows, the order views under
// a 64-point bar, taps and presses at the tiles' window points.
class ChannelsTest : public CellsTest {
protected:
    // viewFrame starts at y = 64 and is 64 points shorter than the screen. On a screen 667 points
    // high, for example, the view is 603 high.
    static constexpr double kBar = 64;

    // Views and the root are released before the host that shows them. Animations and the screen
    // profile are reset, so the next test does not inherit a phone or a running animation.
    void TearDown() override
    {
        view.reset();
        newsView.reset();
        root.reset();
        host.reset();
        ui::animation::reset();
        ui::Screen::main().setProfile(*base::DeviceProfile::named("750x1334"));
        CellsTest::TearDown();
    }

    // The phone of the pixel mode, its screen and a fresh headless window.
    void onPhone(const std::string& mode)
    {
        // The old host is dropped before the profile changes. The new host is built from the
        // profile that useProfile just set.
        host.reset();
        useProfile(mode);
        host = std::make_unique<ui::HeadlessHost>(base::DeviceProfile::current());
    }

    // The row is created in the context but not saved. With no name, it is named "频道" plus the id.
    // A tag is set only when one is given.
    static std::shared_ptr<OVChannelInfo> row(const std::string& id, const std::string& name = "",
                                              const std::string& tag = "")
    {
        auto info = OrvelDB::context().create<OVChannelInfo>(OVChannelInfo::kEntityName);
        info->setChannelId(id);
        info->setChannelName(name.empty() ? "频道" + id : name);
        if (!tag.empty())
            info->setTag(tag);
        return info;
    }

    // Rows "<prefix>1" … "<prefix>n".
    static OVChannelInfoList rows(const std::string& prefix, size_t n)
    {
        OVChannelInfoList list;
        for (size_t i = 1; i <= n; ++i)
            list.push_back(row(prefix + std::to_string(i)));
        return list;
    }

    // Ids n1…nN, named "新闻" plus the number, with orderIds 0…N-1 in list order, all unsaved.
    static NewsChannelList newsRows(size_t n)
    {
        NewsChannelList list;
        for (size_t i = 1; i <= n; ++i) {
            auto info = OrvelDB::context().create<NewsChannel>(NewsChannel::kEntityName);
            info->setChannelId("n" + std::to_string(i));
            info->setName("新闻" + std::to_string(i));
            info->setOrderId(int64_t(i - 1));
            list.push_back(info);
        }
        return list;
    }

    ui::Rect viewFrame() const
    {
        const ui::Rect screen = ui::Screen::main().bounds();
        return ui::Rect(0, kBar, screen.width(), screen.height() - kBar);
    }

    // Each call makes a new root that replaces the window's previous one. Settling lays the view
    // out, so tile frames are final before tests read points from them.
    void putOnScreen(const std::shared_ptr<ui::View>& shown)
    {
        root = std::make_shared<ui::View>(ui::Screen::main().bounds());
        root->setBackgroundColor(ui::Color::rgba255(246, 246, 246));
        root->addSubview(shown);
        host->setRootView(root);
        host->settle();
    }

    std::shared_ptr<OVChannelOrderView> showOrderView(const OVChannelInfoList& own, const OVChannelInfoList& rec)
    {
        view = OVChannelOrderView::initWithFrame(viewFrame(), own, rec);
        // The view holds the fixture's single events object through its channel delegate base.
        // Events from every shown view land in the same list.
        view->orderDelegate = std::static_pointer_cast<OVChannelOrderViewDelegate>(events);
        putOnScreen(view);
        return view;
    }

    std::shared_ptr<OVNewsChannelOrderView> showNewsView(const NewsChannelList& channels)
    {
        newsView = OVNewsChannelOrderView::initWithFrame(viewFrame(), channels);
        newsView->orderDelegate = std::static_pointer_cast<OVNewsChannelOrderViewDelegate>(events);
        putOnScreen(newsView);
        return newsView;
    }

    // The window point at the middle of a view.
    static ui::Point middleOf(const ui::View& shown)
    {
        const ui::Rect b = shown.bounds();
        // Converting to a null view gives window coordinates, which the host's taps expect.
        return shown.convertPointTo(ui::Point{b.midX(), b.midY()}, nullptr);
    }

    // at() throws on a bad index, so asking for a tile that does not exist fails the test. Both
    // helpers read the view field and need showOrderView first.
    ui::Point ownTile(size_t index) const { return middleOf(*view->orderContainerView()->itemsArray.at(index)); }
    ui::Point recTile(size_t index) const { return middleOf(*view->unOrderContainerView()->itemsArray.at(index)); }

    // Lets every flight and slide end.
    void settleAnimations() { host->advance(1.0); }

    // The channel ids of a grid's tiles in order ("more" for the more tile).
    static std::vector<std::string> ids(const OVChContainerView& grid)
    {
        std::vector<std::string> out;
        for (const auto& item : grid.itemsArray) {
            if (item->channelInfo())
                out.push_back(item->channelInfo()->channelId());
            else if (item->newsChannelInfo())
                out.push_back(item->newsChannelInfo()->channelId());
            else
                out.push_back("more");
        }
        return out;
    }

    // Each tile's tag must equal its index, and its frame must equal the slot frame at the same
    // index. framesArray.at fails if there are fewer frames than tiles.
    static void expectTagsFollowPlaces(const OVChContainerView& grid)
    {
        for (size_t i = 0; i < grid.itemsArray.size(); ++i) {
            EXPECT_EQ(grid.itemsArray[i]->tag(), long(i));
            expectSameRect(grid.itemsArray[i]->frame(), grid.framesArray.at(i));
        }
    }

    std::unique_ptr<ui::HeadlessHost> host;
    std::shared_ptr<ui::View> root;
    std::shared_ptr<OVChannelOrderView> view;
    std::shared_ptr<OVNewsChannelOrderView> newsView;
    // A fresh recorder per fixture, so events never carry over between tests.
    std::shared_ptr<OrderEvents> events = std::make_shared<OrderEvents>();
};
