// The news channel editor: when it stores the order, and what it tells the news pager.
#include "app/channels/OVNewsChannelEditViewController.h"
#include "app/webpages/OVNewsViewController.h"
#include "platform/base/Settings.h"
#include "platform/ui/Button.h"
#include "tests/channels/ChannelEditorTest.h"

namespace {

// Adds the news pager, a navigation stack and the news editor to the channel editor fixture. These
// are released in TearDown before the base fixture's own cleanup.
class NewsChannelEditorTest : public ChannelEditorTest {
protected:
    void TearDown() override
    {
        newsEditor.reset();
        nav.reset();
        news.reset();
        ChannelEditorTest::TearDown();
    }

    // Stored news channels "n1"… with orderIds 0, 10, 20…; the news pager (off screen) in the
    // tab holder; the editor opened over a plain screen, the pager's channel `shown`.
    void open(size_t count, size_t shown, bool emptyIdAtEnd = false)
    {
        // The gaps of ten make any rewrite visible. Six rows are stored as 0, 10 … 50, and a saved
        // reorder rewrites them to 0…5.
        stored = newsRows(count);
        for (size_t i = 0; i < stored.size(); ++i)
            stored[i]->setOrderId(int64_t(i * 10));
        // Only the last row's id is emptied, and this is saved together with the orderIds.
        if (emptyIdAtEnd)
            stored.back()->setChannelId("");
        OrvelDB::save();
        onPhone("1242x2208");
        // The current state is cleared before AppDelegate::shared is taken. The app then gets the
        // fixture's layout sizes, reachability and headless window.
        AppState::setCurrent(nullptr);
        app = AppDelegate::shared();
        app->autoLayoutSize = state->autoLayoutSize;
        app->reachability = state->reachability;
        app->window = host->window();
        // The news pager hangs off the tab root but is never shown. Tests read only its
        // currentChannel and menuList.
        tabRoot = std::make_shared<OVTabBarViewController>();
        app->tabViewController = tabRoot;
        news = ui::ViewController::make<OVNewsViewController>();
        tabRoot->newsViewController = news;
        setOnline(false);
        auto root = ui::ViewController::make<ui::ViewController>();
        nav = std::make_shared<OVNavController>(root);
        host->window()->setRootViewController(nav);
        host->settle();
        newsEditor = ui::ViewController::make<OVNewsChannelEditViewController>();
        // The shown channel is set before the push, so the editor has it when it appears.
        newsEditor->currentShowChannel = stored[shown];
        nav->pushViewController(newsEditor, false);
        host->advance(1);
        newsView = newsEditor->channelOrderView;
        ASSERT_TRUE(newsView);
    }

    // The rows' orderIds, each as written to the store: a row with a change not saved fails here.
    std::vector<int64_t> orderIds() const
    {
        std::vector<int64_t> out;
        for (const auto& c : stored) {
            EXPECT_FALSE(c->hasChanges()) << c->channelId() << " not stored";
            out.push_back(c->orderId());
        }
        return out;
    }

    ui::Point tile(size_t i) const { return middleOf(*newsView->orderContainerView()->itemsArray.at(i)); }

    // The 0.6 s hold turns the touch into a long press, and the move then drops the tile at index
    // `to`.
    void drag(size_t from, size_t to)
    {
        host->touchDown(tile(from));
        host->advance(0.6);
        host->touchMove(tile(to));
        host->touchUp(tile(to));
        settleAnimations();
    }

    void close()
    {
        host->tap(middleOf(*newsEditor->closeButton()));
        host->advance(1);
    }

    NewsChannelList stored;
    std::shared_ptr<OVNewsViewController> news;
    std::shared_ptr<OVNavController> nav;
    std::shared_ptr<OVNewsChannelEditViewController> newsEditor;
};

TEST_F(NewsChannelEditorTest, APlainCloseStoresNothing)
{
    open(6, 2);
    EXPECT_TRUE(nav->isNavigationBarHidden());
    close();
    EXPECT_EQ(nav->topViewController(), nav->viewControllers().front());
    EXPECT_EQ(actions(), (std::vector<std::string>{"ch_news_close"}));
    // The gapped ids survive, so a close with no change writes no orderIds, and the pager gets no
    // channel.
    EXPECT_EQ(orderIds(), (std::vector<int64_t>{0, 10, 20, 30, 40, 50}));
    EXPECT_FALSE(news->currentChannel);
}

TEST_F(NewsChannelEditorTest, ADragIsStoredOnClosing)
{
    open(6, 3);
    drag(2, 4);
    close();
    EXPECT_EQ(actions(), (std::vector<std::string>{"ch_news_item_drag", "ch_news_close"}));
    // n3 went to the fifth place, n4 and n5 moved up
    EXPECT_EQ(orderIds(), (std::vector<int64_t>{0, 1, 4, 2, 3, 5}));
    // The pager was on stored[3], n4. After the drag n4 sits at place 2, so that place of menuList
    // is the same object.
    ASSERT_TRUE(news->currentChannel);
    EXPECT_EQ(news->currentChannel->channelId(), "n4");
    EXPECT_EQ(news->menuList.at(2), stored[3]);
}

TEST_F(NewsChannelEditorTest, EditModeOffStoresAndLeavingStoresAgain)
{
    open(5, 0);
    // Entering edit mode already saves the order. The gaps become 0…4 before any drag.
    newsView->editAction();
    EXPECT_TRUE(base::Settings::standard().getBool("newsChannelHadEdited"));
    EXPECT_EQ(orderIds(), (std::vector<int64_t>{0, 1, 2, 3, 4}));
    drag(1, 3);
    newsView->editAction();
    // drag(1, 3) moves n2 to place 3, and n3 and n4 move up, giving rows n1…n5 the values 0, 3, 1,
    // 2, 4.
    EXPECT_EQ(orderIds(), (std::vector<int64_t>{0, 3, 1, 2, 4}));
    // the order differs from the one at the appearance: leaving stores it again
    stored[4]->setOrderId(99);
    close();
    EXPECT_EQ(orderIds(), (std::vector<int64_t>{0, 3, 1, 2, 4}));
    EXPECT_EQ(actions(),
              (std::vector<std::string>{"ch_news_edit:yes", "ch_news_item_drag", "ch_news_edit:no", "ch_news_close"}));
    // After edit mode is off, no tile shows its icon.
    for (const auto& item : newsView->orderContainerView()->itemsArray)
        EXPECT_TRUE(item->iconView()->isHidden());
}

TEST_F(NewsChannelEditorTest, ATapInEditModeOpensTheChannel)
{
    open(5, 0);
    newsView->editAction();
    // In edit mode a tap on tile 3 still opens n4 and closes the editor. The order stays as edit
    // mode stored it.
    host->tap(tile(3));
    host->advance(1);
    EXPECT_EQ(nav->topViewController(), nav->viewControllers().front());
    EXPECT_EQ(actions(), (std::vector<std::string>{"ch_news_edit:yes", "ch_news_item"}));
    EXPECT_EQ(orderIds(), (std::vector<int64_t>{0, 1, 2, 3, 4}));
    ASSERT_TRUE(news->currentChannel);
    EXPECT_EQ(news->currentChannel->channelId(), "n4");
}

TEST_F(NewsChannelEditorTest, TheFirstChannelStaysFixed)
{
    open(4, 0);
    auto nav2 = std::dynamic_pointer_cast<OVNavController>(newsEditor->navigationController());
    // A long press on the first tile, dropped on place 2, leaves the grid unchanged. It does not
    // start edit mode and records no drag action.
    host->touchDown(tile(0));
    host->advance(0.6);
    host->touchMove(tile(2));
    host->touchUp(tile(2));
    settleAnimations();
    EXPECT_EQ(ids(*newsView->orderContainerView()), (std::vector<std::string>{"n1", "n2", "n3", "n4"}));
    EXPECT_FALSE(newsView->isEdit());
    close();
    EXPECT_EQ(actions(), (std::vector<std::string>{"ch_news_close"}));
    // The gapped values remain, so the failed drag saved nothing.
    EXPECT_EQ(orderIds(), (std::vector<int64_t>{0, 10, 20, 30}));
}

// Closed online: the action records go to the server and write nothing, so the order is in
// the store by the editor's own save only.
TEST_F(NewsChannelEditorTest, AChannelWithoutAnIdDoesNotLoseADrag)
{
    // n5 has an empty id, and the pager shows n2, which the drag moves to place 3.
    open(5, 1, true);
    drag(1, 3);
    // Every action record is deleted and saved, so the store has no pending record rows before the
    // close.
    for (const auto& record : Statistics::findAll())
        OrvelDB::context().deleteObject(record);
    OrvelDB::save();
    setOnline(true);
    close();
    EXPECT_EQ(orderIds(), (std::vector<int64_t>{0, 3, 1, 2, 4}));
    ASSERT_TRUE(news->currentChannel);
    EXPECT_EQ(news->currentChannel->channelId(), "n2");
}

} // namespace
