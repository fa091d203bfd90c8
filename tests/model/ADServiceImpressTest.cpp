/*
 * Tests the ad counters kept by ADCount and the exposure log kept by ADServiceImpress, reading
 * results back after reopen() so they come from the stored file. ADServiceImpressTest installs a
 * FakeADRequestContext as the current request context, so each upload body lands in fake->uploads
 * and completes only when a test calls finishUpload. Saves take effect when the fixture clock
 * advances. A completed save that leaves five or more stored rows starts one upload of the first
 * five in store order. A second upload waits until the first has finished, and a failed upload
 * keeps its rows to be sent first next time.
 */
#include <gtest/gtest.h>

#include "app/foundation/DeviceInfo.h"
#include "platform/base/Json.h"
#include "app/model/ADCount.h"
#include "app/model/ADServiceImpress.h"
#include "platform/net/Reachability.h"
#include "tests/model/FakeADRequestContext.h"
#include "tests/model/ModelTest.h"

namespace {

class ADServiceImpressTest : public ModelTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and the fake is installed after it, so every save in
        // the test body reports through the fake.
        ModelTest::SetUp();
        fake = std::make_shared<FakeADRequestContext>();
        ADRequestContext::setCurrent(fake);
    }
    void TearDown() override
    {
        // The current context is cleared before the base fixture tears down, so no later model
        // call reaches this fixture's fake.
        ADRequestContext::setCurrent(nullptr);
        ModelTest::TearDown();
    }

    // Records one exposure and lets its save complete.
    void expose(const std::string& adId, const std::string& pid = "p")
    {
        ADServiceImpress::saveAdServiceImpress(adId, pid);
        advance(0);
    }

    // Collects the adId of each entry in the body's adExposure array, in the order the upload
    // listed them.
    static std::vector<std::string> sentIds(const base::Value& body)
    {
        std::vector<std::string> ids;
        for (const auto& row : body.at("adExposure"))
            ids.push_back(row.at("adId").get<std::string>());
        return ids;
    }

    std::shared_ptr<FakeADRequestContext> fake;
};

using ADCountTest = ModelTest;

} // namespace

TEST_F(ADCountTest, CountersAndTheirSessionText)
{
    struct Event {
        const char* adId;
        const char* info;
        const char* time;
        double total;
        bool click;
    };
    // Nine events: four for p1 with one click, one clicked c1, two viewed v1 videos with time
    // texts 13 and 7, one clicked v2 video with an empty time, and one with an empty ad id, which
    // is not stored.
    const Event events[] = {
        {"p1", "info", "", 0, false},     {"p1", "info", "", 0, false}, {"p1", "info", "", 0, true},
        {"p1", "info", "", 0, false},     {"c1", "info", "", 0, true},  {"v1", "video", "13", 12.5, false},
        {"v1", "video", "7", 7.4, false}, {"v2", "video", "", 3, true}, {"", "info", "", 0, false},
    };
    for (const auto& e : events)
        ADCount::saveAdCount(e.adId, e.info, e.time, e.total, e.click);
    // Reading back after a reopen shows the counters were written to the file, not only kept in
    // memory.
    reopen();

    struct Expect {
        const char* adId;
        const char* info;
        const char* session;
    };
    // An info session text is kind, id, views, clicks; a video one adds the whole seconds of the
    // summed total time and a time text: v1 has 12.5 + 7.4 = 19.9 seconds, shown as 19, and 7 is
    // the time text of its second event.
    const Expect expected[] = {
        {"p1", "info", "info,p1,3,1"},
        {"c1", "info", "info,c1,0,1"},
        {"v1", "video", "video,v1,2,0,19,7"},
        {"v2", "video", "video,v2,0,1,3,0"}, // an empty time text is kept as "0"
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.adId);
        auto row = ADCount::getAdCountWithId(e.adId, e.info);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->getSessionString(), e.session);
    }
    // The stored total keeps the fraction that the session text drops; the tolerance covers
    // floating-point summing.
    EXPECT_NEAR(ADCount::getAdCountWithId("v1", "video")->videoTotalTime(), 19.9, 1e-4);
    // Rows are keyed by ad id and info together, so v1 has no info row.
    EXPECT_FALSE(ADCount::getAdCountWithId("v1", "info"));
    // Four rows: p1, c1, v1 and v2; the event with an empty ad id made none.
    EXPECT_EQ(ADCount::getAllADCount().size(), 4u);

    // After the ad-count log is sent the counters are gone from the file too.
    ADCount::deleteAllADCount();
    reopen();
    EXPECT_TRUE(ADCount::getAllADCount().empty());
}

TEST_F(ADServiceImpressTest, ExposuresCollectPerAdAndPosition)
{
    ADServiceImpress::saveAdServiceImpress("a", "p1");
    // Moves the clock on 30, so the second exposure of a at p1 is stamped 1700000030.
    advance(30);
    ADServiceImpress::saveAdServiceImpress("a", "p1");
    ADServiceImpress::saveAdServiceImpress("a", "p2");
    // An empty ad id makes no row, while p2 makes a second row for ad a, hence the count of 2.
    ADServiceImpress::saveAdServiceImpress("", "p1");
    advance(0);
    EXPECT_EQ(ctx().count(ADServiceImpress::kEntityName), 2u);
    auto row = ADServiceImpress::getADServiceImpressLogWithADId("a", "p1");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value(), 2);
    // Both times are those of the latest exposure.
    EXPECT_EQ(row->startTime(), "1700000030");
    EXPECT_EQ(row->endTime(), "1700000030");
    // Two rows are below the five needed for an upload.
    EXPECT_TRUE(fake->uploads.empty());
}

TEST_F(ADServiceImpressTest, FifthRowStartsOneUploadOfFive)
{
    // The link is forced to cellular for this upload, and the first row's wifiInfo must match what
    // DeviceInfo::GetNetWorkState reports under it.
    state->reachability = net::Reachability::forInternet();
    net::Reachability::setOverride(net::Reachability::ReachableViaWWAN);
    for (const char* id : {"a1", "a2", "a3", "a4"})
        expose(id);
    EXPECT_TRUE(fake->uploads.empty());
    expose("a5");
    ASSERT_EQ(fake->uploads.size(), 1u);
    const base::Value& body = fake->uploads[0];
    EXPECT_EQ(sentIds(body), (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5"}));
    const base::Value& first = body.at("adExposure").at(0);
    // The count and the time are sent as text.
    EXPECT_EQ(first.at("value"), "1");
    EXPECT_EQ(first.at("pid"), "p");
    EXPECT_EQ(first.at("startTime"), "1700000000");
    EXPECT_EQ(first.at("wifiInfo"), DeviceInfo::GetNetWorkState());
    net::Reachability::setOverride(std::nullopt);

    // While it is under way, more exposures start no second upload and resend nothing.
    expose("a1");
    expose("a6");
    EXPECT_EQ(fake->uploads.size(), 1u);
    // getPostParamDic gives nothing while an upload is under way.
    EXPECT_FALSE(ADServiceImpress::getPostParamDic());
    fake->finishUpload(true);
    reopen();
    // Exactly the sent rows are gone; the later ones are open.
    EXPECT_EQ(ctx().count(ADServiceImpress::kEntityName), 2u);
    // The a1 exposure made during the upload is a new row, so it is not removed with the a1 row
    // that was sent.
    EXPECT_TRUE(ADServiceImpress::getADServiceImpressLogWithADId("a1", "p"));
    EXPECT_TRUE(ADServiceImpress::getADServiceImpressLogWithADId("a6", "p"));
}

TEST_F(ADServiceImpressTest, SevenRowsSendFiveAndAFailedUploadIsSentAgain)
{
    for (const char* id : {"a1", "a2", "a3", "a4"})
        expose(id);
    // Two more before the fifth save completes.
    ADServiceImpress::saveAdServiceImpress("a5", "p");
    ADServiceImpress::saveAdServiceImpress("a6", "p");
    ADServiceImpress::saveAdServiceImpress("a7", "p");
    // The saves of a5, a6 and a7 complete together here, leaving seven rows, yet the upload holds
    // only the first five.
    advance(0);
    ASSERT_EQ(fake->uploads.size(), 1u);
    EXPECT_EQ(sentIds(fake->uploads[0]), (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5"}));
    EXPECT_TRUE(ADServiceImpress::getADServiceImpressLogWithADId("a6", "p"));

    // A failed upload deletes nothing: all seven rows remain.
    fake->finishUpload(false);
    EXPECT_EQ(ctx().count(ADServiceImpress::kEntityName), 7u);
    // The next exposure starts the next upload: the failed rows first, in store order.
    expose("a8");
    ASSERT_EQ(fake->uploads.size(), 2u);
    EXPECT_EQ(sentIds(fake->uploads[1]), (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5"}));
    fake->finishUpload(true);
    // After the success three rows remain; a9 makes four, under the five needed, so no third
    // upload starts.
    expose("a9");
    EXPECT_EQ(fake->uploads.size(), 2u); // four rows left
    EXPECT_EQ(ctx().count(ADServiceImpress::kEntityName), 4u);
}

TEST_F(ADServiceImpressTest, RowsWithoutAdOrValueGoWithTheBatch)
{
    auto& c = ctx();
    // A row with a value but no ad id, and a row with ad id z but value 0, are stored directly
    // rather than through saveAdServiceImpress.
    auto blank = c.create<ADServiceImpress>(ADServiceImpress::kEntityName);
    blank->setValue(3);
    auto zero = c.create<ADServiceImpress>(ADServiceImpress::kEntityName);
    zero->setAdId("z");
    zero->setValue(0);
    OrvelDB::save();
    // The third exposure brings the store to five rows, which starts the upload. Only the three
    // real exposures are listed in its body, yet the two odd rows are deleted with it, leaving
    // none.
    for (const char* id : {"a1", "a2", "a3"})
        expose(id);
    ASSERT_EQ(fake->uploads.size(), 1u);
    EXPECT_EQ(sentIds(fake->uploads[0]), (std::vector<std::string>{"a1", "a2", "a3"}));
    fake->finishUpload(true);
    EXPECT_EQ(ctx().count(ADServiceImpress::kEntityName), 0u);
}
