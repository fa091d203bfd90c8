// The channel screens end to end with the sandbox, and drawn on both phones for a look by eye.
#include "app/channels/OVNewsChannelEditViewController.h"
#include "app/webpages/OVNewsViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/host/HeadlessHost.h"
#include "sandbox/Fault.h"
#include "sandbox/Roles.h"
#include "tests/channels/ChannelEditorTest.h"

namespace {

using ChannelScreensTest = ChannelEditorTest;

// Two "more" channels added, one dragged, the editor closed: the home bar follows.
TEST_F(ChannelScreensTest, MoreChannelsAndADragReachTheHomeBar)
{
    seed(5, 2);
    showTabRoot("1242x2208");
    // Index 3 shows "o4". The checks at the end then test that the pager keeps that channel after
    // the drag moves it one place right.
    home->scrollToSelectChannel(3);
    host->advance(1);
    openEditor();
    host->tap(recTile(2)); // the more tile
    host->advance(1);
    // The advance above lets the push finish, so top() is the more list and not the editor.
    auto more = std::dynamic_pointer_cast<OVChannelMoreViewController>(top());
    ASSERT_TRUE(more);
    // The list loads asynchronously. ASSERT stops the test if twenty rows never arrive, rather
    // than reading missing cells below.
    ASSERT_TRUE(waitFor([&] { return more->channels.size() == 20; }));
    host->settle();
    std::vector<std::string> added;
    // Ids are recorded in tap order, so added[0] is row 0 and added[1] is row 1.
    for (int row : {0, 1}) {
        auto cell = std::dynamic_pointer_cast<OVMoreChannelCell>(
            more->tableView()->cellForRowAtIndexPath(ui::IndexPath(0, row)));
        ASSERT_TRUE(cell);
        host->tap(middleOf(*cell->addButton()));
        EXPECT_TRUE(cell->addButton()->isSelected());
        added.push_back(cell->chInfo()->channelId());
    }
    // Going back adds the two channels to the editor's own grid after o5, in the order they were
    // tapped.
    host->tap(middleOf(*more->backButton()));
    host->advance(1);
    ASSERT_EQ(top(), editor);
    EXPECT_EQ(ids(*view->orderContainerView()),
              (std::vector<std::string>{"o1", "o2", "o3", "o4", "o5", added[0], added[1]}));
    // Holding for 0.6 s makes this a long press. Tile 6 is added[1], and it is dropped at place 1,
    // behind o1.
    host->touchDown(ownTile(6));
    host->advance(0.6);
    host->touchMove(ownTile(1));
    host->touchUp(ownTile(1));
    settleAnimations();
    host->tap(middleOf(*editor->closeButton()));
    host->advance(1);
    ASSERT_EQ(top(), home);
    // Moving added[1] to place 1 shifts o2…o5 one place right. Checking both the home list and the
    // stored order shows that closing wrote the new order.
    const std::vector<std::string> bar = {"o1", added[1], "o2", "o3", "o4", "o5", added[0]};
    EXPECT_EQ(storedIds(home->menuList), bar);
    EXPECT_EQ(storedIds(OVChannelInfo::getOrderedChannedls()), bar);
    // the pager stays on the channel it showed, at its new place
    EXPECT_EQ(home->currentChannel->channelId(), "o4");
    EXPECT_EQ(home->currentIndex(), 4);
}

// The editor (as it opens and in edit mode), the more list (rows, no network, failed) and the
// news editor on one phone.
class ChannelScreensDrawn : public ChannelEditorTest {
protected:
    void draw(const std::string& mode)
    {
        // Real text measuring stays in force for the whole draw, so every picture shows laid-out
        // text.
        ui::ScopedTextMeasurer realText(ui::TextMeasurer::pango());
        // Each picture is taken after settle and is named after the screen and the pixel mode. An
        // unrendered screen stops the draw.
        auto shot = [&](const std::string& name) {
            host->settle();
            auto screen = ui::HeadlessHost::renderScreen();
            ASSERT_TRUE(screen);
            EXPECT_TRUE(screen->writePng(testsupport::snapshotFile("channels-screen-" + name + "-" + mode)));
        };
        seed(8, 4);
        showTabRoot(mode);
        openEditor();
        shot("editor");
        // The first tap enters edit mode for the picture, and the second tap leaves it before the
        // more tile is used.
        host->tap(middleOf(*view->editButton()));
        shot("editor-editing");
        host->tap(middleOf(*view->editButton()));

        // As recTile(2) was after seed(5, 2) above, recTile(4) after seed(8, 4) is the more tile.
        host->tap(recTile(4));
        host->advance(1);
        auto more = std::dynamic_pointer_cast<OVChannelMoreViewController>(top());
        ASSERT_TRUE(more);
        ASSERT_TRUE(waitFor([&] { return more->channels.size() == 20; }));
        // The condition never holds, so this only lets one second pass for the row pictures to
        // load. Its result is ignored.
        waitFor([] { return false; }, 1.0); // the pictures
        shot("more");
        homeNav()->popViewControllerAnimated(false);
        host->advance(1);

        // A fresh more list pushed while offline draws its no-network state.
        setOnline(false);
        auto offline = OrvelBaseViewController::initWithBackItem<OVChannelMoreViewController>();
        homeNav()->pushViewController(offline, false);
        host->advance(1);
        shot("more-no-network");
        homeNav()->popViewControllerAnimated(false);
        setOnline(true);
        // A 500 status on the channel info path makes the next more list fail its load. The wait
        // below holds until the fail view is shown.
        sandbox::Fault broken;
        broken.status = 500;
        server->setFault(sandbox::rolePath(sandbox::Role::Api, "api/channelInfo"), broken);
        auto failed = OrvelBaseViewController::initWithBackItem<OVChannelMoreViewController>();
        homeNav()->pushViewController(failed, false);
        ASSERT_TRUE(waitFor([&] { return !failed->loadFailView()->isHidden(); }));
        shot("more-failed");
        // Faults are cleared before popping, so later loads in this draw reach the server
        // normally.
        server->clearFaults();
        homeNav()->popViewControllerAnimated(false);
        homeNav()->popToRootViewControllerAnimated(false);
        host->advance(1);

        // the news editor over the same tab
        NewsChannelList news;
        // Ten news channels n1…n10 get orderIds 0…9 and are saved before the news editor is made,
        // so it reads them from the store.
        const char* names[] = {"要闻", "国际", "社会", "财经", "体育", "娱乐", "科技", "军事", "历史", "文化"};
        for (int i = 0; i < 10; ++i) {
            auto c = OrvelDB::context().create<NewsChannel>(NewsChannel::kEntityName);
            c->setChannelId("n" + std::to_string(i + 1));
            c->setName(names[i]);
            c->setOrderId(i);
        }
        OrvelDB::save();
        auto newsEditor = ui::ViewController::make<OVNewsChannelEditViewController>();
        homeNav()->pushViewController(newsEditor, false);
        host->advance(1);
        shot("news-editor");
        homeNav()->popToRootViewControllerAnimated(false);
        host->advance(1);
    }
};

// Each phone mode runs the whole draw, and the mode is part of every picture's name.
TEST_F(ChannelScreensDrawn, On750x1334)
{
    draw("750x1334");
}

TEST_F(ChannelScreensDrawn, On1242x2208)
{
    draw("1242x2208");
}

} // namespace
