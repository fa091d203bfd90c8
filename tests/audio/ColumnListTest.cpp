// The column list of an audio category against the sandbox: pages of ten, the end of the list,
// refreshes, failures with and without rows, a card without a category, replies a newer
// first page replaced, the row's texts and what a tap opens.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/AudioInstall.h"
#include "app/audio/OVFMColumnListViewController.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/TZLabel.h"
#include "app/foundation/OVRefreshFooter.h"
#include "app/foundation/OVWaitingView.h"
#include "app/model/FMColumnList.h"
#include "app/model/FMRecommendBody.h"
#include "app/playing/FMAudioParts.h"
#include "app/playing/OVFMPlayerViewController.h"
#include "app/shell/OVNavController.h"
#include "app/shell/RouterScreens.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/base/DateFormat.h"
#include "platform/ui/Label.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/Window.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/playing/VodScreenTest.h"

namespace {

const char* kColumnsPath = "fm/read/fmd/video/ios/getProgramList_v1.html";

class RecordingColumnList : public OVFMColumnListViewController {
public:
    std::vector<long> events;

protected:
    void sendActionLogEventType(long event) override { events.push_back(event); }
};

class ColumnListTest : public VodScreenTest {
protected:
    void SetUp() override
    {
        VodScreenTest::SetUp();
        AudioInstall::install();
        host = std::make_unique<ui::HeadlessHost>(base::DeviceProfile::current());
        startSandbox();
    }

    void TearDown() override
    {
        for (const auto& screen : nav ? nav->viewControllers() : std::vector<std::shared_ptr<ui::ViewController>>{})
            if (auto fm = std::dynamic_pointer_cast<OVFMPlayerViewController>(screen); fm && fm->hasPlayerView())
                fm->playerView()->deallocObject();
        page.reset();
        nav.reset();
        host.reset();
        FMAudioParts::install({}, {});
        RouterScreens::setMaker(RouterScreens::Kind::FMColumnList, nullptr);
        VodScreenTest::TearDown();
    }

    static std::shared_ptr<FMRecommendBody> card(const std::string& nodeId, const std::string& title = "精选栏目")
    {
        auto body = OrvelDB::context().create<FMRecommendBody>(FMRecommendBody::kEntityName);
        body->setNodeId(nodeId);
        body->setCardTitle(title);
        return body;
    }

    void open(const std::shared_ptr<FMRecommendBody>& body, bool settle = true)
    {
        page = OrvelBaseViewController::initWithBackItem<RecordingColumnList>();
        page->setBodyModel(body);
        nav = std::make_shared<OVNavController>(page);
        host->window()->setRootViewController(nav);
        host->settle();
        if (settle)
            wait();
    }

    void wait()
    {
        EXPECT_TRUE(runUntil([&] { return !page->isRequesting(); }, 30));
    }

    std::vector<std::string> asked() const
    {
        std::vector<std::string> out;
        for (const auto& r : server->requests(sandbox::Role::Api, kColumnsPath))
            out.push_back(r.param("cid") + "/" + r.param("pagenum") + "/" + r.param("listtype"));
        return out;
    }

    std::string footer() const
    {
        auto state = page->tableView->footerView->state();
        return state == ui::RefreshState::NoMoreData ? "no more" : state == ui::RefreshState::Idle ? "idle" : "other";
    }

    void failWith(int status, int times = -1)
    {
        sandbox::Fault fault;
        fault.status = status;
        fault.times = times;
        server->setFault(sandbox::rolePath(sandbox::Role::Api, kColumnsPath), fault);
    }

    void answerWith(const std::string& body)
    {
        sandbox::Fault fault;
        fault.body = body;
        server->setFault(sandbox::rolePath(sandbox::Role::Api, kColumnsPath), fault);
    }

    std::unique_ptr<ui::HeadlessHost> host;
    std::shared_ptr<OVNavController> nav;
    std::shared_ptr<RecordingColumnList> page;
};

// Twelve columns: ten, then two, then an empty page that ends the list and steps back.
TEST_F(ColumnListTest, PagesOfTenThenTwoThenTheEnd)
{
    open(card("n1"));
    EXPECT_EQ(page->titleLabel()->text(), "精选栏目");
    EXPECT_EQ(asked(), (std::vector<std::string>{"n1/1/1"}));
    EXPECT_EQ(page->fmColumnArray.size(), 10u);
    EXPECT_FALSE(page->tableView->isHidden());
    EXPECT_TRUE(page->waitingView()->isHidden());

    page->refreshMoreloadData();
    wait();
    EXPECT_EQ(page->fmColumnArray.size(), 12u);
    EXPECT_EQ(page->currentPage, 2);
    EXPECT_EQ(footer(), "idle");

    page->refreshMoreloadData();
    wait();
    EXPECT_EQ(asked().back(), "n1/3/1");
    EXPECT_EQ(page->fmColumnArray.size(), 12u);
    EXPECT_EQ(page->currentPage, 2);
    EXPECT_EQ(footer(), "no more");
    EXPECT_EQ(page->events, (std::vector<long>{178, 178}));

    // an empty refresh keeps the rows and ends the list at page 1
    answerWith(R"({"data": {"reList": [], "reListCount": 0}})");
    page->refreshPullingloadData();
    wait();
    EXPECT_EQ(page->fmColumnArray.size(), 12u);
    EXPECT_EQ(page->currentPage, 1);
    EXPECT_EQ(footer(), "no more");
}

// Failures keep rows that are shown; without rows the failure view takes their place, and a
// tap on it asks for page 1 again.
TEST_F(ColumnListTest, FailuresWithAndWithoutRows)
{
    failWith(500);
    open(card("n1"));
    EXPECT_TRUE(page->fmColumnArray.empty());
    EXPECT_TRUE(page->tableView->isHidden());
    EXPECT_FALSE(page->loadFailView()->isHidden());
    EXPECT_EQ(page->loadFailView()->titleLabel->text(), "加载数据失败，请点击屏幕重试");
    EXPECT_EQ(page->currentPage, 1);

    server->clearFaults();
    page->freshCurrentRequestByOVLoadDataFailView(*page->loadFailView());
    EXPECT_FALSE(page->waitingView()->isHidden());
    wait();
    EXPECT_EQ(page->fmColumnArray.size(), 10u);
    EXPECT_TRUE(page->loadFailView()->isHidden());

    failWith(500);
    page->refreshMoreloadData();
    wait();
    EXPECT_EQ(page->fmColumnArray.size(), 10u);
    EXPECT_EQ(page->currentPage, 1);
    EXPECT_FALSE(page->tableView->isHidden());
    EXPECT_TRUE(page->loadFailView()->isHidden());
    EXPECT_EQ(footer(), "idle");

    // an empty first page with nothing shown counts as a failure
    answerWith(R"({"data": {"reList": [], "reListCount": 0}})");
    open(card("n1"));
    EXPECT_FALSE(page->loadFailView()->isHidden());
    EXPECT_TRUE(page->tableView->isHidden());

    // offline: the no-network view at once; pulls tell so and ask nothing
    server->clearFaults();
    const size_t before = asked().size();
    setNetwork(net::Reachability::NotReachable);
    open(card("n1"), false);
    EXPECT_EQ(page->loadFailView()->titleLabel->text(), "无网络连接，请点击屏幕重试");
    page->refreshMoreloadData();
    ASSERT_TRUE(ui::TopMessage::current());
    EXPECT_EQ(ui::TopMessage::current()->text(), OVFMColumnListViewController::kNoNetworkNotice);
    EXPECT_EQ(asked().size(), before);
}

// A card without a category asks nothing and shows nothing.
TEST_F(ColumnListTest, ACardWithoutCategory)
{
    open(card(""), false);
    EXPECT_TRUE(asked().empty());
    EXPECT_TRUE(page->waitingView()->isHidden());
    EXPECT_TRUE(page->loadFailView()->isHidden());
    EXPECT_TRUE(page->tableView->isHidden());
}

// A load-more whose reply comes after a refresh was asked is dropped: the rows are the
// refreshed first page only.
TEST_F(ColumnListTest, ALateLoadMoreAfterARefreshIsDropped)
{
    open(card("n1"));
    // the next page answers late, after the refresh
    sandbox::Fault slow;
    slow.delay = 0.5;
    slow.times = 1;
    server->setFault(sandbox::rolePath(sandbox::Role::Api, kColumnsPath), slow);
    page->requestFMColumnListWithDirection(2);
    page->requestFMColumnListWithDirection(1);
    wait();
    // whatever the late reply does once it is there, the rows stay the refreshed page
    waitFor([] { return false; }, 0.8);
    advance(1);
    EXPECT_EQ(page->fmColumnArray.size(), 10u);
    EXPECT_EQ(page->currentPage, 1);
}

// The row: name, latest title, the date from seconds or "2016-1-1", the separator on every
// row but the last; a tap opens the audio page with the column and the card's title.
TEST_F(ColumnListTest, RowsAndTheTap)
{
    EXPECT_EQ(FMListCell::dateText(""), "2016-1-1");
    EXPECT_EQ(FMListCell::dateText("2016-01-01 07:30:00"), "2016-1-1");
    EXPECT_EQ(FMListCell::dateText("1451606400"), base::formatDate(1451606400, "yyyy-MM-dd"));

    open(card("n2", "电台"));
    ASSERT_EQ(page->fmColumnArray.size(), 4u);
    auto& table = *page->tableView;
    for (int row = 0; row < 4; ++row) {
        auto cell = std::dynamic_pointer_cast<FMListCell>(page->cellForRowAtIndexPath(table, ui::IndexPath(0, row)));
        ASSERT_TRUE(cell);
        const auto& column = page->fmColumnArray[static_cast<size_t>(row)];
        EXPECT_EQ(cell->titleLabel->text(), column->reProgramName());
        EXPECT_EQ(cell->subTitleLabel->text(), column->resourceTitle());
        EXPECT_EQ(cell->timeLabel->text(), FMListCell::dateText(column->resourceCreateTime()));
        EXPECT_NE(cell->timeLabel->text(), "2016-1-1");
        EXPECT_EQ(cell->lineView->isHidden(), row == 3);
    }
    page->didSelectRowAtIndexPath(table, ui::IndexPath(0, 1));
    host->settle();
    auto fm = std::dynamic_pointer_cast<OVFMPlayerViewController>(nav->topViewController());
    ASSERT_TRUE(fm);
    EXPECT_EQ(fm->model, page->fmColumnArray[1]);
    EXPECT_EQ(fm->fromType, 1);
    EXPECT_EQ(fm->fmColumnType, "电台");
    EXPECT_EQ(fm->pid, page->fmColumnArray[1]->fmColoum_id());
}

// The router opens the list for a card.
TEST_F(ColumnListTest, TheRouterOpensTheList)
{
    auto root = ui::ViewController::make<OrvelBaseViewController>();
    nav = std::make_shared<OVNavController>(root);
    host->window()->setRootViewController(nav);
    host->settle();
    ViewControllerBase::parseAndResponseActionWith(*root, card("n2"));
    host->settle();
    auto list = std::dynamic_pointer_cast<OVFMColumnListViewController>(nav->topViewController());
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->bodyModel);
    EXPECT_TRUE(runUntil([&] { return !list->isRequesting(); }, 30));
    EXPECT_EQ(list->fmColumnArray.size(), 4u);
}

// The list on both phones, for a look by eye.
class ColumnListPictureTest : public ColumnListTest, public ::testing::WithParamInterface<const char*> { };

TEST_P(ColumnListPictureTest, TheList)
{
    const base::DeviceProfile profile = *base::DeviceProfile::named(GetParam());
    base::DeviceProfile::setCurrent(profile);
    state->autoLayoutSize = std::make_shared<OrvelLayoutSize>(profile);
    app->autoLayoutSize = state->autoLayoutSize;
    // the pictures measure their texts as they are drawn
    measurer.reset();
    host = std::make_unique<ui::HeadlessHost>(profile);
    open(card("n1"));
    host->settle();
    std::filesystem::create_directories(LANYU_SNAPSHOT_DIR);
    auto screen = ui::HeadlessHost::renderScreen(profile.scale);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->writePng(std::string(LANYU_SNAPSHOT_DIR) + "/audio_columns_" + GetParam() + ".png"));
}

INSTANTIATE_TEST_SUITE_P(BothPhones, ColumnListPictureTest, ::testing::Values("750x1334", "1242x2208"));

} // namespace
