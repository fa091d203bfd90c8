// The home channel editor screen: what it stores, the records it sends, and where it leaves
// the home pager.
#include "app/channels/ChannelEditorParts.h"
#include "platform/base/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "tests/channels/ChannelEditorTest.h"

namespace {

using ChannelEditorScreenTest = ChannelEditorTest;

// Writes each channel as "id@sortedIndex/isOrder", so one comparison checks the stored order, the
// numbering and the in-bar flag together; for example, o2 stored at index 1 in the bar reads
// "o2@1/1".
std::vector<std::string> numbering(const OVChannelInfoList& list)
{
    std::vector<std::string> out;
    for (const auto& c : list)
        out.push_back(c->channelId() + "@" + std::to_string(c->sortedIndex()) + "/" + std::to_string(c->isOrder()));
    return out;
}

TEST_F(ChannelEditorScreenTest, OpenAndCloseAtOnceRenumbersAndKeepsThePage)
{
    seed(5, 3);
    // gaps in the stored numbering, closed on leaving
    OVChannelInfo::getChannelInfoByChannelId("o2")->setSortedIndex(7);
    OVChannelInfo::getChannelInfoByChannelId("o3")->setSortedIndex(9);
    OVChannelInfo::getChannelInfoByChannelId("o4")->setSortedIndex(12);
    OVChannelInfo::getChannelInfoByChannelId("o5")->setSortedIndex(13);
    // After seeding, o1 to o5 hold indices 0, 7, 9, 12 and 13. They are saved before the tab root
    // loads, so the pager and the editor start from the gapped numbering that closing must turn
    // into 0 to 4.
    OrvelDB::save();
    showTabRoot();
    // The index is zero-based, so 2 selects o3. The editor later reports o3 as the channel shown.
    home->scrollToSelectChannel(2);
    host->advance(1);
    // Offline, statistics stay in the store, where actions(), subRecords() and engineRecords()
    // read them.
    setOnline(false);
    openEditor();
    EXPECT_TRUE(base::Settings::standard().getBool("hasfirstShowRedDot"));
    EXPECT_TRUE(homeNav()->isNavigationBarHidden());
    EXPECT_EQ(editor->currentShowChannel->channelId(), "o3");
    const ui::Rect screen = ui::Screen::main().bounds();
    // The order view starts 64 points down and fills the rest of the screen, so for a screen H
    // points high its height is H − 64.
    expectSameRect(view->frame(), ui::Rect(0, 64, screen.width(), screen.height() - 64));
    auto close = editor->closeButton();
    // Converting to nil gives window coordinates: a 44-point square flush with the right edge, 20
    // points from the top.
    expectSameRect(close->convertRectTo(close->bounds(), nullptr), ui::Rect(screen.width() - 44, 20, 44, 44));
    EXPECT_EQ(editor->view()->backgroundColor(), ui::Color::rgba255(246, 246, 246));
    EXPECT_EQ(ids(*view->orderContainerView()), (std::vector<std::string>{"o1", "o2", "o3", "o4", "o5"}));
    EXPECT_EQ(ids(*view->unOrderContainerView()), (std::vector<std::string>{"r1", "r2", "r3", "more"}));

    host->tap(middleOf(*close));
    host->advance(1);
    EXPECT_EQ(top(), home);
    // Opening and closing with no change logs only the two actions, and neither subscription nor
    // engine records.
    EXPECT_EQ(actions(), (std::vector<std::string>{"ch_add", "ch_close"}));
    EXPECT_TRUE(subRecords().empty());
    EXPECT_TRUE(engineRecords().empty());
    EXPECT_EQ(numbering(OVChannelInfo::getOrderedChannedls()),
              (std::vector<std::string>{"o1@0/1", "o2@1/1", "o3@2/1", "o4@3/1", "o5@4/1"}));
    EXPECT_EQ(numbering(OVChannelInfo::getUnOrderedChannels()),
              (std::vector<std::string>{"r1@0/0", "r2@1/0", "r3@2/0"}));
    // Renumbering on close does not move the pager off o3.
    EXPECT_EQ(home->currentChannel->channelId(), "o3");
}

// The editor over the pager showing o3 (five own channels, three recommended): the case acts,
// then where the user lands.
class LeavingTest : public ChannelEditorTest {
protected:
    // Each case seeds o1 to o5 and r1 to r3, selects o3, goes offline and opens the editor. It
    // then acts and checks, after one second, that the pager is on top with the expected action
    // log and channel shown. Both the pager's menu and the stored bar are compared with bar, so a
    // change that reaches only one of them fails.
    void run(const std::function<void()>& act, const std::vector<std::string>& acts, const std::string& shown,
             const std::vector<std::string>& bar)
    {
        seed(5, 3);
        showTabRoot();
        home->scrollToSelectChannel(2);
        host->advance(1);
        setOnline(false);
        openEditor();
        act();
        host->advance(1);
        EXPECT_EQ(top(), home);
        EXPECT_EQ(actions(), acts);
        EXPECT_EQ(home->currentChannel->channelId(), shown);
        EXPECT_EQ(storedIds(home->menuList), bar);
        EXPECT_EQ(storedIds(OVChannelInfo::getOrderedChannedls()), bar);
    }
};

TEST_F(LeavingTest, AnOwnChannelTappedOutsideEditModeOpensIt)
{
    // ownTile(3) is o4. Outside edit mode a tap opens the channel, logs act "no", and leaves
    // "hadedited" unset.
    run([&] { host->tap(ownTile(3)); }, {"ch_add", "ch_my_item:no"}, "o4", {"o1", "o2", "o3", "o4", "o5"});
    EXPECT_FALSE(base::Settings::standard().getBool("hadedited"));
}

TEST_F(LeavingTest, TakingOutTheChannelShownLandsOnTheLastOne)
{
    run(
        [&] {
            host->tap(middleOf(*view->editButton()));
            // In edit mode, tapping ownTile(2) takes o3, the channel shown, out of the bar. The
            // pager then lands on o5, the last channel left.
            host->tap(ownTile(2));
            settleAnimations();
            host->tap(middleOf(*editor->closeButton()));
        },
        {"ch_add", "ch_edit:yes", "ch_my_item:yes", "ch_close"}, "o5", {"o1", "o2", "o4", "o5"});
    EXPECT_EQ(subRecords(), (std::vector<std::string>{"type=ch$sub=no$id=o3$title=频道o3"}));
    EXPECT_EQ(engineRecords(), (std::vector<std::string>{"频道o3 no"}));
    // The removed channel goes to the front of the recommended list.
    EXPECT_EQ(OVChannelInfo::getUnOrderedChannels().front()->channelId(), "o3");
}

TEST_F(LeavingTest, ARecommendedChannelTakenInStaysOnTheChannelShown)
{
    run(
        [&] {
            // recTile(1) is r2. Taking it in appends it to the bar and leaves the pager on o3.
            host->tap(recTile(1));
            settleAnimations();
            host->tap(middleOf(*editor->closeButton()));
        },
        {"ch_add", "ch_rec_item", "ch_close"}, "o3", {"o1", "o2", "o3", "o4", "o5", "r2"});
    EXPECT_TRUE(base::Settings::standard().getBool("hadedited"));
    EXPECT_EQ(subRecords(), (std::vector<std::string>{"type=ch$sub=yes$id=r2$title=频道r2"}));
}

TEST_F(ChannelEditorScreenTest, ChangeRecordsAreNetAndSentOnce)
{
    seed(4, 3);
    showTabRoot();
    setOnline(false);
    openEditor();
    // in and out again before a batch: no trace
    host->tap(recTile(0));
    settleAnimations();
    host->tap(middleOf(*view->editButton()));
    host->tap(ownTile(4));
    settleAnimations();
    EXPECT_TRUE(editor->addOrderChannels.empty());
    EXPECT_TRUE(editor->reduceOrderChannels.empty());
    // one taken in, then edit mode off sends the batch
    host->tap(recTile(1));
    settleAnimations();
    EXPECT_EQ(storedIds(OVChannelInfo::getOrderedChannedls()),
              (std::vector<std::string>{"o1", "o2", "o3", "o4", "r2"}));
    // Turning edit mode off sends the pending batch: one subscription record and one engine record
    // for r2.
    host->tap(middleOf(*view->editButton()));
    EXPECT_EQ(subRecords(), (std::vector<std::string>{"type=ch$sub=yes$id=r2$title=频道r2"}));
    EXPECT_EQ(engineRecords(), (std::vector<std::string>{"频道r2 yes"}));
    EXPECT_TRUE(base::Settings::standard().getBool("hadedited"));
    // leaving sends nothing more
    host->tap(middleOf(*editor->closeButton()));
    host->advance(1);
    // The counts stay at one after closing, so the batch already sent is not sent again.
    EXPECT_EQ(subRecords().size(), 1u);
    EXPECT_EQ(engineRecords().size(), 1u);
    EXPECT_EQ(actions(),
              (std::vector<std::string>{"ch_add", "ch_rec_item", "ch_edit:yes", "ch_my_item:yes", "ch_rec_item",
                                        "ch_edit:no", "ch_close"}));
}

TEST_F(ChannelEditorScreenTest, ADragIsSavedBySwipeBackAndHoldsThePanBackMeanwhile)
{
    seed(6, 2);
    showTabRoot();
    // Index 4 selects o5, the channel that the drag below moves.
    home->scrollToSelectChannel(4);
    host->advance(1);
    setOnline(false);
    openEditor();
    auto nav = std::dynamic_pointer_cast<OVNavController>(homeNav());
    ASSERT_TRUE(nav);
    auto panBackOn = [&] {
        const auto& list = nav->view()->gestureRecognizers();
        return std::find(list.begin(), list.end(), nav->recognizer) != list.end();
    };
    EXPECT_TRUE(panBackOn());
    // edit mode alone leaves the pan-back on
    host->tap(middleOf(*view->editButton()));
    EXPECT_TRUE(panBackOn());
    host->touchDown(ownTile(4));
    // A 0.6-second hold on o5 starts a drag, which detaches the navigation controller's pan-back
    // recognizer until the touch ends.
    host->advance(0.6);
    EXPECT_FALSE(panBackOn());
    host->touchMove(ownTile(2));
    host->touchUp(ownTile(2));
    EXPECT_TRUE(panBackOn());
    settleAnimations();
    // a drag alone stores nothing
    EXPECT_EQ(storedIds(OVChannelInfo::getOrderedChannedls()),
              (std::vector<std::string>{"o1", "o2", "o3", "o4", "o5", "o6"}));

    // a completed pan back: saved, the pager told, no close record
    nav->completionPanBackAnimation(false);
    host->advance(1);
    EXPECT_EQ(top(), home);
    const std::vector<std::string> order = {"o1", "o2", "o5", "o3", "o4", "o6"};
    EXPECT_EQ(storedIds(OVChannelInfo::getOrderedChannedls()), order);
    EXPECT_EQ(storedIds(home->menuList), order);
    EXPECT_EQ(home->currentChannel->channelId(), "o5");
    EXPECT_EQ(actions(), (std::vector<std::string>{"ch_add", "ch_edit:yes", "ch_my_item_drag"}));
}

TEST_F(ChannelEditorScreenTest, ChannelsFromTheMoreListComeAtTheEnd)
{
    seed(4, 2);
    showTabRoot();
    openEditor();
    // With two recommended tiles, recTile(2) is the tile that opens the more list.
    host->tap(recTile(2)); // the more tile
    host->advance(1);
    auto more = std::dynamic_pointer_cast<OVChannelMoreViewController>(top());
    ASSERT_TRUE(more);
    EXPECT_FALSE(homeNav()->isNavigationBarHidden());
    // lastOrdersCount holds the number of own channels when the list opened: 4.
    EXPECT_EQ(more->lastOrdersCount, 4);
    ASSERT_TRUE(waitFor([&] { return more->channels.size() == 20; }));
    host->settle();
    // Row 3 is added before row 1, and the editor lists them in the order added, not in list
    // order.
    for (size_t row : {3u, 1u}) {
        auto cell = std::dynamic_pointer_cast<OVMoreChannelCell>(
            more->tableView()->cellForRowAtIndexPath(ui::IndexPath(0, int(row))));
        ASSERT_TRUE(cell);
        cell->addButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    }
    const std::string third = more->channels[3]->channelId();
    const std::string second = more->channels[1]->channelId();
    homeNav()->popViewControllerAnimated(true);
    host->advance(1);
    EXPECT_EQ(top(), editor);
    EXPECT_TRUE(homeNav()->isNavigationBarHidden());
    EXPECT_EQ(ids(*editor->channelOrderView->orderContainerView()),
              (std::vector<std::string>{"o1", "o2", "o3", "o4", third, second}));
    // Going offline just before closing keeps the subscription records in the store, in the order
    // the channels were added.
    setOnline(false);
    host->tap(middleOf(*editor->closeButton()));
    host->advance(1);
    EXPECT_EQ(subRecords(),
              (std::vector<std::string>{"type=ch$sub=yes$id=" + third + "$title="
                                            + OVChannelInfo::getChannelInfoByChannelId(third)->channelName(),
                                        "type=ch$sub=yes$id=" + second + "$title="
                                            + OVChannelInfo::getChannelInfoByChannelId(second)->channelName()}));
    EXPECT_EQ(storedIds(OVChannelInfo::getOrderedChannedls()),
              (std::vector<std::string>{"o1", "o2", "o3", "o4", third, second}));
}

} // namespace
