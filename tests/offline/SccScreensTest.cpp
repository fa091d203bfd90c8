// The history and favourites screens on a headless phone with stored rows: loading by
// kind, edit mode, deleting, clearing, swiping, the empty state, replay positions and what
// the router is asked to open.
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/TZLabel.h"
#include "app/offline/OVCacheViewController.h"
#include "app/offline/OVCollectCell.h"
#include "app/offline/OVMineNoneView.h"
#include "app/offline/OVSccDeleteView.h"
#include "app/offline/OVSeenCell.h"
#include "app/offline/OVSegmentControlView.h"
#include "app/player/PlayItemInfo.h"
#include "app/shell/RouterScreens.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/offline/OfflineScreensTest.h"

namespace {

class SccScreensTest : public OfflineScreensTest {
protected:
    void TearDown() override
    {
        // Any alert a test left open is dismissed with button 0, without animation, before the
        // screens and host go.
        for (const auto& alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        OfflineScreensTest::TearDown();
    }

    // Taps the row as the list would.
    void tapRow(OVSccListViewController& screen, int index)
    {
        // The row is chosen through the same delegate call the table makes; `settle` then lets any
        // push or reload finish.
        screen.didSelectRowAtIndexPath(*screen.listTableView(), ui::IndexPath(0, index));
        settle();
    }

    void answerAlert(long index)
    {
        auto alerts = ui::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        // Only the clear-all confirmation is expected here. Button 0 cancels and button 1
        // confirms, as the clearing tests use them.
        EXPECT_EQ(alerts[0]->message(), "亲,您确认清空所有视频吗?");
        auto button = alerts[0]->buttonAtIndex(index);
        ASSERT_TRUE(button);
        // A touch-up-inside fires the button's action just as a tap would.
        button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        settle();
    }

    static std::vector<std::string> guids(const OVSccVideoInfoList& rows)
    {
        std::vector<std::string> out;
        for (const auto& r : rows)
            out.push_back(r->guid());
        return out;
    }

    std::shared_ptr<RouterStandInScreen> pushedStandIn() const
    {
        return std::dynamic_pointer_cast<RouterStandInScreen>(nav->topViewController());
    }
};

TEST_F(SccScreensTest, ListsTheKindNewestFirstAndSwitches)
{
    row(1, "v1", false, "10", "100");
    row(1, "v2", false, "20", "100");
    row(1, "a1", true, "30", "100");
    row(2, "c1", false, "", "59");
    openSeen();
    // Only video history rows are listed, newest first: the audio row a1 and the favourite c1 are
    // left out.
    EXPECT_EQ(guids(seen->seenArray()), (std::vector<std::string>{"v2", "v1"}));
    EXPECT_EQ(seen->seenTableView()->numberOfRowsInSection(0), 2);
    EXPECT_TRUE(seen->noneView()->isHidden());
    EXPECT_FALSE(seen->editButton()->isHidden());
    EXPECT_TRUE(seen->deleteView()->isHidden());
    EXPECT_EQ(seen->navigationItem()->titleView(), seen->segmentView());
    // Event 64 is the load of the video history on appearance.
    EXPECT_EQ(seen->events, std::vector<int>{64});
    auto cell =
        std::dynamic_pointer_cast<OVSeenCell>(seen->seenTableView()->cellForRowAtIndexPath(ui::IndexPath(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->sscTitleLabel()->text(), "视频标题 v2");
    EXPECT_DOUBLE_EQ(cell->frame().height(), OrvelLayoutSize::sizeForKey("Mine_scc_cellhg"));

    // Switching to audio reloads the list and logs 65; cells then take the audio height.
    seen->segmentView()->setSelectIndex(1);
    settle();
    EXPECT_TRUE(seen->isFM);
    EXPECT_EQ(guids(seen->seenArray()), std::vector<std::string>{"a1"});
    EXPECT_EQ(seen->events, (std::vector<int>{64, 65}));
    cell = std::dynamic_pointer_cast<OVSeenCell>(seen->seenTableView()->cellForRowAtIndexPath(ui::IndexPath(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->isFM());
    EXPECT_DOUBLE_EQ(cell->frame().height(), OrvelLayoutSize::sizeForKey("Mine_scc_cellhg_FM"));
}

TEST_F(SccScreensTest, TheHundredNewestOfAHundredAndOne)
{
    // 101 rows, v0 to v100. The list holds the 100 newest, so v0, the oldest, is left out.
    for (int i = 0; i <= 100; ++i)
        row(1, "v" + std::to_string(i), false, "1", "100");
    openSeen();
    ASSERT_EQ(seen->seenArray().size(), 100u);
    EXPECT_EQ(seen->seenArray().front()->guid(), "v100");
    EXPECT_EQ(seen->seenArray().back()->guid(), "v1");
}

TEST_F(SccScreensTest, EditModeChoosesAndDeletes)
{
    row(1, "v1", false, "10", "100");
    row(1, "v2", false, "20", "100");
    row(1, "v3", false, "30", "100");
    openSeen();
    seen->events.clear();
    seen->editButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    settle();
    EXPECT_TRUE(seen->isEdited);
    EXPECT_EQ(seen->editButton()->currentTitle(), "完成");
    EXPECT_FALSE(seen->deleteView()->isHidden());
    EXPECT_FALSE(seen->segmentView()->isUserInteractionEnabled());
    // The delete bar has the login field's height, and the table ends exactly where the bar
    // begins.
    EXPECT_DOUBLE_EQ(seen->deleteView()->frame().height(), OrvelLayoutSize::sizeForKey("Mine_login_tfHg"));
    EXPECT_DOUBLE_EQ(seen->seenTableView()->frame().maxY(), seen->deleteView()->frame().y());
    EXPECT_EQ(seen->editingStyleForRowAtIndexPath(*seen->seenTableView(), ui::IndexPath(0, 0)),
              ui::TableViewCellEditingStyle::None);

    // nothing chosen: only the event, edit mode kept
    seen->deleteView()->deleteButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    settle();
    EXPECT_TRUE(seen->isEdited);
    EXPECT_EQ(count(1, false), 3u);

    // Rows are v3, v2, v1, newest first. Tapping row 1 twice chooses then unchooses v2, so v3 and
    // v1 stay chosen in tap order and the button shows 2.
    tapRow(*seen, 0);
    tapRow(*seen, 2);
    tapRow(*seen, 1);
    tapRow(*seen, 1);
    EXPECT_EQ(guids(seen->deleteArray), (std::vector<std::string>{"v3", "v1"}));
    EXPECT_EQ(seen->deleteView()->deleteButton()->currentTitle(), "删除(2)");
    auto cell =
        std::dynamic_pointer_cast<OVSeenCell>(seen->seenTableView()->cellForRowAtIndexPath(ui::IndexPath(0, 0)));
    EXPECT_TRUE(cell->isSelect());
    EXPECT_TRUE(cell->isEdited());
    // In edit mode a tap chooses a row and opens no player.
    EXPECT_EQ(nav->topViewController(), seen);

    seen->deleteView()->deleteButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    settle();
    EXPECT_FALSE(seen->isEdited);
    EXPECT_EQ(seen->editButton()->currentTitle(), "编辑");
    EXPECT_TRUE(seen->deleteView()->isHidden());
    EXPECT_TRUE(seen->segmentView()->isUserInteractionEnabled());
    EXPECT_EQ(guids(seen->seenArray()), std::vector<std::string>{"v2"});
    EXPECT_EQ(guids(OVSccVideoInfo::getAllSeenVideoInfos(false)), std::vector<std::string>{"v2"});
    // 66 edit on, 72 the empty delete, 70 for each of the four taps, 72 the real delete.
    EXPECT_EQ(seen->events, (std::vector<int>{66, 72, 70, 70, 70, 70, 72}));

    // leaving edit mode through the button
    seen->seenEditAction();
    seen->seenEditAction();
    EXPECT_EQ(seen->events.back(), 68);
    EXPECT_TRUE(seen->segmentView()->isUserInteractionEnabled());
    EXPECT_EQ(seen->deleteView()->deleteButton()->currentTitle(), "删除");
}

TEST_F(SccScreensTest, ClearingAsksFirst)
{
    // 120 audio rows and one video row; the audio list shows only the 100 newest.
    for (int i = 0; i < 120; ++i)
        row(1, "a" + std::to_string(i), true, "1", "100");
    row(1, "v1", false, "1", "100");
    openSeen();
    seen->segmentView()->setSelectIndex(1);
    seen->seenEditAction();
    tapRow(*seen, 0);
    seen->events.clear();

    // cancelled: edit mode and choice kept
    seen->deleteView()->clearButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    settle();
    // Button 0 cancels: no event, and the choice and all rows stay.
    answerAlert(0);
    EXPECT_TRUE(seen->isEdited);
    EXPECT_EQ(seen->deleteArray.size(), 1u);
    EXPECT_EQ(count(1, true), 100u);
    EXPECT_TRUE(seen->events.empty());

    // The action behind the clear button, called directly; confirming with 1 logs 75, the audio
    // clear.
    seen->clearSeenInfoAction();
    settle();
    answerAlert(1);
    EXPECT_FALSE(seen->isEdited);
    EXPECT_TRUE(seen->seenArray().empty());
    EXPECT_EQ(count(1, true), 0u);
    // all 120, also those beyond the listed 100
    EXPECT_EQ(OrvelDB::context().count(OVSccVideoInfo::kEntityName), 1u);
    EXPECT_EQ(count(1, false), 1u);
    EXPECT_EQ(seen->events, std::vector<int>{75});
    EXPECT_FALSE(seen->noneView()->isHidden());
    EXPECT_TRUE(seen->editButton()->isHidden());
    EXPECT_TRUE(seen->segmentView()->isUserInteractionEnabled());
    EXPECT_EQ(seen->editButton()->currentTitle(), "编辑");
}

TEST_F(SccScreensTest, TheLastRowsDeletedShowTheEmptyState)
{
    row(1, "v1", false, "10", "100");
    openSeen();
    seen->seenEditAction();
    tapRow(*seen, 0);
    seen->deleteSeenInfoAction();
    settle();
    EXPECT_FALSE(seen->noneView()->isHidden());
    // Empty type 1 is the history screen's; the favourites screen shows type 3.
    EXPECT_EQ(seen->noneView()->noneType(), 1u);
    EXPECT_TRUE(seen->seenTableView()->isHidden());
    EXPECT_TRUE(seen->editButton()->isHidden());
    EXPECT_TRUE(seen->deleteView()->isHidden());
    EXPECT_FALSE(seen->isEdited);
    EXPECT_EQ(seen->editButton()->currentTitle(), "编辑");
}

// History and favourites alike: a swiped row leaves the list and the store at once.
TEST_F(SccScreensTest, SwipeDeletionOutsideEditMode)
{
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind == 1 ? "history" : "favourites");
        row(kind, "v1", false, "10", "100");
        row(kind, "v2", false, "10", "100");
        std::shared_ptr<OVSccListViewController> screen;
        std::vector<int>* events = nullptr;
        if (kind == 1) {
            openSeen();
            screen = seen;
            events = &seen->events;
        } else {
            openCollect();
            screen = collect;
            events = &collect->events;
        }
        auto table = screen->listTableView();
        // Outside edit mode rows offer swipe deletion with the label 删除.
        EXPECT_EQ(screen->editingStyleForRowAtIndexPath(*table, ui::IndexPath(0, 0)),
                  ui::TableViewCellEditingStyle::Delete);
        EXPECT_EQ(screen->titleForDeleteConfirmationButtonForRowAtIndexPath(*table, ui::IndexPath(0, 0)), "删除");
        events->clear();
        // Row 0 is v2, the newest; it leaves the list and the store, and no unsaved changes
        // remain. Each swipe logs 72.
        screen->commitEditingStyle(*table, ui::TableViewCellEditingStyle::Delete, ui::IndexPath(0, 0));
        EXPECT_EQ(guids(screen->listArray), std::vector<std::string>{"v1"});
        EXPECT_EQ(count(kind, false), 1u);
        EXPECT_FALSE(OrvelDB::context().hasChanges()) << "the deletion is not saved";
        screen->commitEditingStyle(*table, ui::TableViewCellEditingStyle::Delete, ui::IndexPath(0, 0));
        EXPECT_EQ(count(kind, false), 0u);
        EXPECT_FALSE(OrvelDB::context().hasChanges()) << "the deletion is not saved";
        EXPECT_EQ(*events, (std::vector<int>{72, 72}));
        EXPECT_FALSE(screen->noneView()->isHidden());
        nav->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(SccScreensTest, ReplayPositionsAndTheRoutersScreens)
{
    auto vr = row(1, "vr", false, "30", "100");
    vr->setMemberType("vrvideo");
    row(1, "end", false, "100", "100");
    // Rows newest first are mid, end and vr; the audio row fm is on the other tab.
    row(1, "mid", false, "312.5", "600");
    row(1, "fm", true, "40", "100");
    OrvelDB::save();
    openSeen();
    ASSERT_EQ(guids(seen->seenArray()), (std::vector<std::string>{"mid", "end", "vr"}));

    // Start is set to 7 first, so the check shows that the tap overwrote it with mid's watched
    // time of 312.5.
    PlayItemInfo::shareObject()->start = 7;
    tapRow(*seen, 0);
    EXPECT_DOUBLE_EQ(PlayItemInfo::shareObject()->start, 312.5);
    auto vod = pushedStandIn();
    ASSERT_TRUE(vod);
    EXPECT_EQ(vod->kind(), RouterScreens::Kind::VodPlayer);
    ASSERT_FALSE(vod->calls().empty());
    EXPECT_EQ(vod->calls()[0].rfind("prepareVodPlayInfo", 0), 0u);
    EXPECT_NE(vod->calls()[0].find("mid"), std::string::npos);
    nav->popViewControllerAnimated(false);
    settle();

    tapRow(*seen, 1);
    // end was watched to its full 100 of 100 seconds, so replay starts from 0.
    EXPECT_DOUBLE_EQ(PlayItemInfo::shareObject()->start, 0);
    nav->popViewControllerAnimated(false);
    settle();

    // The vrvideo row is presented in a new navigation controller with a full player, styled 1 and
    // given its guid, instead of being pushed.
    tapRow(*seen, 2);
    auto presented = std::dynamic_pointer_cast<OVNavController>(nav->presentedViewController());
    ASSERT_TRUE(presented);
    auto full = std::dynamic_pointer_cast<RouterStandInScreen>(presented->viewControllers().front());
    ASSERT_TRUE(full);
    EXPECT_EQ(full->kind(), RouterScreens::Kind::FullPlayer);
    std::string calls;
    for (const auto& c : full->calls())
        calls += c + ";";
    EXPECT_NE(calls.find("setStyle 1"), std::string::npos) << calls;
    EXPECT_NE(calls.find("setGuid vr"), std::string::npos) << calls;
    nav->dismissViewController(false);
    settle();

    seen->segmentView()->setSelectIndex(1);
    settle();
    tapRow(*seen, 0);
    auto fm = pushedStandIn();
    ASSERT_TRUE(fm);
    EXPECT_EQ(fm->kind(), RouterScreens::Kind::FMPlayer);
    // The audio row opens the FM player and resumes from its watched 40 seconds.
    EXPECT_DOUBLE_EQ(PlayItemInfo::shareObject()->start, 40);
}

TEST_F(SccScreensTest, EachAppearanceReloads)
{
    row(1, "v1", false, "10", "100");
    openSeen();
    tapRow(*seen, 0);
    // v2 is added while the player is on top; popping back shows it, so the list reloads on each
    // appearance and logs 64 again.
    row(1, "v2", false, "10", "100");
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(guids(seen->seenArray()), (std::vector<std::string>{"v2", "v1"}));
    EXPECT_EQ(seen->events, (std::vector<int>{64, 64}));
}

TEST_F(SccScreensTest, FavouritesLeaveThePositionAndTheOtherListsAlone)
{
    row(1, "c1", false, "50", "100");
    // A history row shares the guid c1 with a favourite; the favourites screen lists only its own
    // kind.
    row(2, "c1", false, "", "100");
    row(2, "c2", false, "", "100");
    row(2, "a1", true, "", "100");
    openCollect();
    EXPECT_EQ(guids(collect->collectArray()), (std::vector<std::string>{"c2", "c1"}));
    auto cell = std::dynamic_pointer_cast<OVCollectCell>(
        collect->collectTableView()->cellForRowAtIndexPath(ui::IndexPath(0, 0)));
    ASSERT_TRUE(cell);
    // A duration of 100 seconds reads 01:40.
    EXPECT_EQ(cell->videoTimeLabel()->text(), "01:40");

    PlayItemInfo::shareObject()->start = 9;
    tapRow(*collect, 1);
    // Opening a favourite leaves the replay start as it was: 9 stays.
    EXPECT_DOUBLE_EQ(PlayItemInfo::shareObject()->start, 9);
    ASSERT_TRUE(pushedStandIn());
    EXPECT_EQ(pushedStandIn()->kind(), RouterScreens::Kind::VodPlayer);
    nav->popViewControllerAnimated(false);
    settle();

    collect->collectEditAction();
    collect->clearCollectInfoAction();
    settle();
    answerAlert(1);
    EXPECT_EQ(count(2, false), 0u);
    EXPECT_EQ(count(2, true), 1u);
    EXPECT_EQ(count(1, false), 1u);
    EXPECT_FALSE(collect->noneView()->isHidden());
    EXPECT_EQ(collect->noneView()->noneType(), 3u);
    EXPECT_EQ(collect->noneView()->noTitleLabel()->text(), "还没有收藏哦");
    // 64 on opening, 64 again after the pop, 66 edit on, 74 the video clear.
    EXPECT_EQ(collect->events, (std::vector<int>{64, 64, 66, 74}));
}

TEST_F(SccScreensTest, EventsOfBothKinds)
{
    row(1, "v1", false, "10", "100");
    row(1, "v2", false, "10", "100");
    row(1, "a1", true, "10", "100");
    row(1, "a2", true, "10", "100");
    struct Case {
        bool audio;
        std::vector<int> events;
    };
    for (const Case& c :
         {Case{false, {64, 66, 70, 72, 66, 68, 66, 74, 72}}, Case{true, {65, 67, 71, 73, 67, 69, 67, 75, 73}}}) {
        SCOPED_TRACE(c.audio ? "audio" : "video");
        openSeen();
        if (c.audio) {
            seen->segmentView()->setSelectIndex(1);
            settle();
        }
        seen->events.clear();
        seen->getSeenInfosReloadTable();
        seen->seenEditAction();
        tapRow(*seen, 0);
        // Sequence: load, edit on, choose, delete; then edit on, off, on, and a confirmed clear;
        // then a swipe after a reload.
        seen->deleteSeenInfoAction(); // deletes one, leaves edit mode
        seen->seenEditAction();
        seen->seenEditAction();
        seen->seenEditAction();
        seen->clearSeenInfoAction();
        settle();
        answerAlert(1);
        row(1, c.audio ? "a3" : "v3", c.audio, "10", "100");
        seen->getSeenInfosReloadTable();
        // The reload's load event is dropped, so the list ends with the swipe's delete event.
        seen->events.pop_back();
        seen->commitEditingStyle(*seen->seenTableView(), ui::TableViewCellEditingStyle::Delete, ui::IndexPath(0, 0));
        EXPECT_EQ(seen->events, c.events);
        nav->popViewControllerAnimated(false);
        settle();
    }
}

} // namespace
