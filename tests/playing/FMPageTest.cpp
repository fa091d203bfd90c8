// The audio programme page against the sandbox: what each kind of opening asks for and tags,
// paging the programme's list (the total reached, an empty next page, failures), what plays
// when the first page comes (the first item, a history row's item from where it stopped),
// the reopening from the floating audio entry without asking, and replies that come once
// the play context belongs to another programme.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/AudioInstall.h"
#include "app/audio/OVFMAudioViewController.h"
#include "app/foundation/OVLoadDataFailView.h"
#include "app/foundation/OVRefreshFooter.h"
#include "app/model/FMColumnInfo.h"
#include "app/model/FMColumnList.h"
#include "app/model/FMResourceInfo.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/playing/FMAudioParts.h"
#include "app/playing/OVFMPlayerViewController.h"
#include "app/shell/OVNavController.h"
#include "app/stats/OVLogsObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/Window.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/playing/VodScreenTest.h"

namespace {

const char* kAudioListPath = "fm/read/fmd/video/ios/getProgramAudioList_v1.html";

class FMPageTest : public VodScreenTest {
protected:
    void SetUp() override
    {
        VodScreenTest::SetUp();
        AudioInstall::install();
        host = std::make_unique<ui::HeadlessHost>(base::DeviceProfile::current());
        startSandbox();
        if (auto logs = OVLogsObject::shareObject())
            logs->audioTag = "before";
    }

    void TearDown() override
    {
        closePages();
        nav.reset();
        host.reset();
        FMAudioParts::install({}, {});
        VodScreenTest::TearDown();
    }

    // The pages opened so far stop playing: nothing of theirs moves the play context on
    // while the clock steps for the next page's replies.
    void closePages()
    {
        for (auto& page : pages)
            if (page->hasPlayerView())
                page->playerView()->deallocObject();
        OVAudioPlayerManager::shareObject()->stop();
        pages.clear();
    }

    static std::shared_ptr<FMResourceInfo> resource(const std::string& programId, const std::string& sourceId = "")
    {
        auto row = OrvelDB::context().create<FMResourceInfo>(FMResourceInfo::kEntityName);
        row->setProgramId(programId);
        row->setSource_id(sourceId);
        return row;
    }

    static std::shared_ptr<OVSccVideoInfo> sccRow(int64_t type, const std::string& guid, const std::string& seen = "",
                                                  const std::string& duration = "")
    {
        auto row = OrvelDB::context().create<OVSccVideoInfo>(OVSccVideoInfo::kEntityName);
        row->setSccType(type);
        row->setIsFM(true);
        row->setGuid(guid);
        row->setFmProgramId("p101");
        row->setSeenTime(seen);
        row->setDuration(duration);
        return row;
    }

    // The page as the root of a navigation controller on the window, loaded and shown;
    // with `settle` its requests answered.
    std::shared_ptr<OVFMPlayerViewController> open(const std::shared_ptr<base::Object>& model, bool fromEntry = false,
                                                   bool settle = true)
    {
        auto page = ui::ViewController::make<OVFMPlayerViewController>();
        pages.push_back(page);
        page->setModel(model);
        page->setIsFromEnterance(fromEntry);
        page->setFmColumnType("音乐");
        nav = std::make_shared<OVNavController>(page);
        host->window()->setRootViewController(nav);
        host->settle();
        // The replies are waited for in real time: a clock stepping meanwhile would play the
        // started item on towards its end.
        if (settle) {
            EXPECT_TRUE(waitFor([&] { return !page->isRequesting(); }, 30));
        }
        return page;
    }

    static std::shared_ptr<OVFMAudioViewController> tabs(const OVFMPlayerViewController& page)
    {
        return std::dynamic_pointer_cast<OVFMAudioViewController>(page.audioViewController());
    }

    void more(const std::shared_ptr<OVFMPlayerViewController>& page, long direction = 2)
    {
        page->requestVideoRelateListWithDirection(direction);
        EXPECT_TRUE(runUntil([&] { return !page->isRequesting(); }, 30));
    }

    // The audio programme requests the sandbox saw (lists and details; not the media).
    size_t audioRequests() const
    {
        size_t n = 0;
        for (const auto& r : server->requests())
            n += r.path.find("fm/read/fmd/video/") != std::string::npos;
        return n;
    }

    std::vector<std::string> pagesAsked() const
    {
        std::vector<std::string> out;
        for (const auto& r : server->requests(sandbox::Role::Api, kAudioListPath))
            out.push_back(r.param("pid") + "/" + r.param("listorder") + "/" + r.param("pagenum"));
        return out;
    }

    static std::vector<std::string> sourceIds(const OVFMPlayerViewController::AudioList& list)
    {
        std::vector<std::string> out;
        for (const auto& row : list)
            out.push_back(row->source_id());
        return out;
    }

    static std::string shownNotice()
    {
        auto shown = ui::TopMessage::current();
        return shown ? shown->text() : std::string();
    }

    std::unique_ptr<ui::HeadlessHost> host;
    std::shared_ptr<OVNavController> nav;
    std::vector<std::shared_ptr<OVFMPlayerViewController>> pages;
};

// What each opener hands over gives the programme asked for and the audio tag.
TEST_F(FMPageTest, EachKindOfModelGivesItsProgrammeAndTag)
{
    auto column = OrvelDB::context().create<FMColumnList>(FMColumnList::kEntityName);
    column->setFmColoum_id("p102");
    struct Case {
        const char* name;
        std::shared_ptr<base::Object> model;
        std::string pid, tag;
    };
    const std::vector<Case> cases = {
        {"audio resource", resource("p103"), "p103", "fm_hpage"},
        {"column list row", column, "p102", "fm_more"},
        {"history row", sccRow(1, "x"), "p101", "fm_his"},
        {"favourite row", sccRow(2, "x"), "p101", "fm_collect"},
        {"cache row", sccRow(3, "x"), "p101", "before"},
        {"anything else", std::make_shared<base::Object>(), "", "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OVLogsObject::shareObject()->audioTag = "before";
        const size_t asked = pagesAsked().size();
        auto page = open(c.model);
        EXPECT_EQ(page->pid, c.pid);
        EXPECT_EQ(OVLogsObject::shareObject()->audioTag, c.tag);
        EXPECT_EQ(context->modelType(), static_cast<uint64_t>(PlayModelType::FM));
        EXPECT_TRUE(context->isAudioMode);
        auto asks = pagesAsked();
        if (c.pid.empty()) {
            // Nothing to ask for: the list tab fails, the player too, and nothing goes out.
            EXPECT_EQ(asks.size(), asked);
            EXPECT_FALSE(tabs(*page)->loadFailViewArray[0]->isHidden());
            EXPECT_FALSE(tabs(*page)->loadFailViewArray[1]->isHidden());
            EXPECT_EQ(page->playerView()->playState(), 0);
            continue;
        }
        ASSERT_EQ(asks.size(), asked + 1);
        EXPECT_EQ(asks.back(), c.pid + "/desc/1");
        ASSERT_TRUE(page->fmColumnInfo);
        EXPECT_EQ(page->fmColumnInfo->columnInfo_id(), c.pid);
        EXPECT_EQ(page->fmColumnInfo->tags(), "音乐");
        EXPECT_EQ(context->fmColumnInfo, page->fmColumnInfo);
        EXPECT_FALSE(tabs(*page)->tableViewDetail->isHidden());
    }
}

// The first page plays its first item; pages are appended until the total is reached; an
// empty page and failures step back; the play context follows each reply.
TEST_F(FMPageTest, PagingTheProgrammeList)
{
    auto page = open(resource("p101"));
    auto list = tabs(*page);
    ASSERT_EQ(page->audioList.size(), 10u);
    EXPECT_EQ(page->audioList.front()->source_id(), "p101_014");
    EXPECT_EQ(page->currentPageNum, 1);
    EXPECT_FALSE(page->isLastPage);
    EXPECT_EQ(context->playVideo, page->audioList.front());
    EXPECT_EQ(page->currentPlayVideo, page->audioList.front());
    EXPECT_EQ(list->playingIndex, 0);
    EXPECT_FALSE(list->tableViewRelate->isHidden());
    EXPECT_EQ(list->tableViewRelate->numberOfRowsInSection(0), 10);
    EXPECT_EQ(context->tableInfos.size(), 10u);
    EXPECT_EQ(context->videoList.size(), 10u);
    EXPECT_EQ(context->curretnPageFM, 1);
    EXPECT_FALSE(list->isRefreshing);

    // the second page reaches the total of 14
    more(page);
    EXPECT_EQ(pagesAsked().back(), "p101/desc/2");
    EXPECT_EQ(page->audioList.size(), 14u);
    EXPECT_EQ(page->currentPageNum, 2);
    EXPECT_TRUE(page->isLastPage);
    EXPECT_EQ(list->tableViewRelate->footerView->state(), ui::RefreshState::NoMoreData);
    EXPECT_EQ(context->curretnPageFM, 2);
    EXPECT_TRUE(context->islastPageForFM);
    EXPECT_EQ(context->videoList.size(), 14u);
    EXPECT_FALSE(list->isLoadingMore);
    // the first item still plays: a later page chooses nothing
    EXPECT_EQ(context->playVideo, page->audioList.front());

    // an empty third page steps back and changes nothing else
    more(page);
    EXPECT_EQ(pagesAsked().back(), "p101/desc/3");
    EXPECT_EQ(page->currentPageNum, 2);
    EXPECT_EQ(page->audioList.size(), 14u);
    EXPECT_EQ(list->tableViewRelate->footerView->state(), ui::RefreshState::NoMoreData);
    EXPECT_EQ(shownNotice(), "");

    // failures keep the rows: a refresh tells so and, with fewer than 20 rows, ends the list
    sandbox::Fault fault;
    fault.status = 500;
    server->setFault(sandbox::rolePath(sandbox::Role::Api, kAudioListPath), fault);
    more(page, 1);
    EXPECT_EQ(page->currentPageNum, 1);
    EXPECT_EQ(shownNotice(), OVFMPlayerViewController::kListFailedNotice);
    EXPECT_EQ(list->tableViewRelate->footerView->state(), ui::RefreshState::NoMoreData);
    EXPECT_EQ(page->audioList.size(), 14u);
    EXPECT_EQ(context->curretnPageFM, 1);
    ui::TopMessage::reset();
    more(page, 2);
    EXPECT_EQ(page->currentPageNum, 1);
    EXPECT_EQ(shownNotice(), OVFMPlayerViewController::kMoreFailedNotice);
    EXPECT_EQ(list->tableViewRelate->footerView->state(), ui::RefreshState::Idle);
    EXPECT_EQ(page->audioList.size(), 14u);
    EXPECT_EQ(context->videoList.size(), 14u);
}

// A failed or empty first page leaves the list tab's failure view and the player failed.
TEST_F(FMPageTest, AFirstPageThatFailsOrIsEmpty)
{
    struct Case {
        const char* name;
        sandbox::Fault fault;
    };
    sandbox::Fault failed;
    failed.status = 500;
    sandbox::Fault empty;
    empty.body = R"({"data": {"list": [], "count": 0}})";
    for (const Case& c : {Case{"failed", failed}, Case{"empty", empty}}) {
        SCOPED_TRACE(c.name);
        server->setFault(sandbox::rolePath(sandbox::Role::Api, kAudioListPath), c.fault);
        auto page = open(resource("p101"));
        EXPECT_TRUE(page->audioList.empty());
        EXPECT_EQ(page->currentPageNum, 1);
        EXPECT_FALSE(tabs(*page)->loadFailViewArray[0]->isHidden());
        EXPECT_TRUE(tabs(*page)->tableViewRelate->isHidden());
        EXPECT_EQ(tabs(*page)->loadFailViewArray[0]->titleLabel->text(), "加载数据失败，请点击屏幕重试");
        EXPECT_EQ(shownNotice(), "");
        // a network change asks again while the list is empty
        server->clearFaults();
        page->reTryRequestVideoInfo();
        EXPECT_TRUE(runUntil([&] { return !page->isRequesting(); }, 30));
        EXPECT_EQ(page->audioList.size(), 10u);
        EXPECT_FALSE(tabs(*page)->tableViewRelate->isHidden());
    }
}

// A page that goes cancels what it asked: nothing reaches the play context, no notice.
TEST_F(FMPageTest, ALoadCancelledByLeavingIsSilent)
{
    auto page = open(resource("p101"));
    ASSERT_EQ(context->curretnPageFM, 1);
    page->requestVideoRelateListWithDirection(2);
    ASSERT_TRUE(page->isRequesting());
    nav.reset();
    host->window()->setRootViewController(nullptr);
    page->playerView()->deallocObject();
    std::weak_ptr<OVFMPlayerViewController> gone = page;
    pages.clear();
    page.reset();
    EXPECT_TRUE(gone.expired());
    advance(1);
    EXPECT_EQ(context->curretnPageFM, 1);
    EXPECT_EQ(context->tableInfos.size(), 10u);
    EXPECT_EQ(shownNotice(), "");
}

// A history row plays its item from where it stopped (from 0 once finished), a favourite
// from 0; an item not on the first page plays nothing until a row is tapped.
TEST_F(FMPageTest, HistoryAndFavouriteRowsResume)
{
    struct Case {
        const char* name;
        std::shared_ptr<OVSccVideoInfo> row;
        long index;
        double start;
    };
    const std::vector<Case> cases = {
        {"history", sccRow(1, "p101_012", "120", "1118"), 2, 120},
        {"history played through", sccRow(1, "p101_012", "1118", "1118"), 2, 0},
        {"favourite", sccRow(2, "p101_010", "120", "1118"), 4, 0},
        {"not on the first page", sccRow(1, "p101_001", "120", "1118"), -1, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        closePages();
        auto before = resource("old");
        context->playVideo = before;
        context->start = 77;
        auto page = open(c.row);
        ASSERT_EQ(page->audioList.size(), 10u);
        if (c.index < 0) {
            EXPECT_EQ(context->playVideo, before);
            EXPECT_FALSE(page->currentPlayVideo);
            // a tap on a row plays it from the start
            tabs(*page)->didSelectRowAtIndexPath(*tabs(*page)->tableViewRelate, ui::IndexPath(0, 3));
            EXPECT_EQ(context->playVideo, page->audioList[3]);
            EXPECT_EQ(tabs(*page)->playingIndex, 3);
            EXPECT_EQ(context->start, 0);
            continue;
        }
        EXPECT_EQ(context->playVideo, page->audioList[static_cast<size_t>(c.index)]);
        EXPECT_EQ(page->currentPlayVideo->source_id(), c.row->guid());
        EXPECT_EQ(tabs(*page)->playingIndex, c.index);
        EXPECT_EQ(context->start, c.start);
    }
}

// Back from the floating audio entry after two pages: nothing is asked, both pages and the
// column show, the playing row is marked, and the next page asked for is the third.
TEST_F(FMPageTest, ReopeningFromTheAudioEntry)
{
    auto first = open(resource("p101"));
    more(first);
    ASSERT_EQ(first->audioList.size(), 14u);
    first->changeFMPlayInfoForIndex(12);
    auto playing = context->playVideo;
    const size_t asked = audioRequests();

    auto page = open(playing, true, false);
    EXPECT_FALSE(page->isRequesting());
    EXPECT_EQ(audioRequests(), asked);
    EXPECT_EQ(sourceIds(page->audioList), sourceIds(first->audioList));
    EXPECT_EQ(page->currentPageNum, 2);
    EXPECT_TRUE(page->isLastPage);
    EXPECT_EQ(page->currentPlayVideo, playing);
    EXPECT_EQ(tabs(*page)->playingIndex, 12);
    EXPECT_FALSE(tabs(*page)->tableViewRelate->isHidden());
    EXPECT_FALSE(tabs(*page)->tableViewDetail->isHidden());
    EXPECT_EQ(tabs(*page)->columnInfo, first->fmColumnInfo);
    EXPECT_EQ(OVLogsObject::shareObject()->audioTag, "fm_hpage");
    more(page);
    EXPECT_EQ(pagesAsked().back(), "p101/desc/3");

    // without a saved column the details tab fails
    context->fmColumnInfo.reset();
    auto again = open(playing, true, false);
    EXPECT_FALSE(tabs(*again)->loadFailViewArray[1]->isHidden());
    EXPECT_TRUE(tabs(*again)->tableViewDetail->isHidden());
}

// Replies that come once the play context belongs to another programme, or to another
// kind of item, change nothing.
TEST_F(FMPageTest, ALateReplyIsDropped)
{
    auto late = open(resource("p101"), false, false);
    ASSERT_TRUE(late->isRequesting());
    auto other = open(resource("p102"), false, false);
    EXPECT_TRUE(runUntil([&] { return !late->isRequesting() && !other->isRequesting(); }, 30));
    EXPECT_TRUE(late->audioList.empty());
    EXPECT_FALSE(late->fmColumnInfo);
    EXPECT_EQ(other->audioList.size(), 4u);
    EXPECT_EQ(context->tableInfos.size(), 4u);
    EXPECT_EQ(context->fmColumnInfo->columnInfo_id(), "p102");

    other->requestVideoRelateListWithDirection(1);
    context->setModelType(PlayModelType::Video);
    EXPECT_TRUE(runUntil([&] { return !other->isRequesting(); }, 30));
    EXPECT_TRUE(tabs(*other)->isRefreshing);
    EXPECT_EQ(context->curretnPageFM, 1);
}

// The page on both phones, for a look by eye: the player band, the two tabs with the list,
// and the tool bar at the bottom; then the details tab.
class FMPagePictureTest : public FMPageTest, public ::testing::WithParamInterface<const char*> { };

TEST_P(FMPagePictureTest, ThePageWithItsList)
{
    const base::DeviceProfile profile = *base::DeviceProfile::named(GetParam());
    base::DeviceProfile::setCurrent(profile);
    state->autoLayoutSize = std::make_shared<OrvelLayoutSize>(profile);
    app->autoLayoutSize = state->autoLayoutSize;
    // the pictures measure their texts as they are drawn
    measurer.reset();
    host = std::make_unique<ui::HeadlessHost>(profile);
    auto page = open(resource("p101"));
    ASSERT_EQ(page->audioList.size(), 10u);
    host->settle();
    auto bar = page->toolView()->barView();
    const ui::Rect barFrame = bar->convertRectTo(bar->bounds(), page->view().get());
    EXPECT_NEAR(barFrame.maxY(), page->view()->bounds().height(), 1e-6);
    std::filesystem::create_directories(LANYU_SNAPSHOT_DIR);
    auto screen = ui::HeadlessHost::renderScreen(profile.scale);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->writePng(std::string(LANYU_SNAPSHOT_DIR) + "/playing_fm_" + GetParam() + ".png"));
    tabs(*page)->selectChannelButton(*tabs(*page)->buttonArray[1]);
    host->settle();
    screen = ui::HeadlessHost::renderScreen(profile.scale);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->writePng(std::string(LANYU_SNAPSHOT_DIR) + "/playing_fm_details_" + GetParam() + ".png"));
}

INSTANTIATE_TEST_SUITE_P(BothPhones, FMPagePictureTest, ::testing::Values("750x1334", "1242x2208"));

} // namespace
