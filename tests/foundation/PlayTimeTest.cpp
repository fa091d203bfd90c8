/*
 * Checks three helpers. The first computes played seconds: the distance from the logged start to
 * the current position, capped by the duration and by the wall time since start less the ad time,
 * which it consumes. The second keeps a millisecond play-time stamp on the app delegate. The third
 * runs callbacks after a delay on the main queue. Play and ad contexts are installed as current
 * before the computation reads them, and the fixture clock drives wall time and queue delivery
 * alike.
 */
#include "app/foundation/GeneralUtils.h"
#include "app/player/PlayItemInfo.h"
#include "app/shell/AppDelegate.h"
#include "tests/foundation/FoundationTest.h"

namespace {

class PlayTime : public FoundationTest { };

TEST_F(PlayTime, PlayedSecondsAreCappedByDurationAndWallTimeLessAds)
{
    auto context = PlayItemInfo::shareObject();
    EXPECT_EQ(PlayContext::current(), context);
    EXPECT_EQ(PlayItemInfo::shareObject(), context);
    auto ads = std::make_shared<VideoAdContext>();
    VideoAdContext::setCurrent(ads);

    // Worked case: position 100 from a start of 40 is 60 seconds of progress. With 500 of duration
    // and 40 of wall time less 15 of ads, the cap is 25.
    struct {
        double position, logStart, duration, wallAgo, adTime;
        float played;
    } cases[] = {
        {100, 40, 50, 1000, 0, 50}, // capped at the duration
        {100, 40, 500, 30, 0, 30}, // capped at the wall time
        {100, 40, 500, 40, 15, 25}, // ...less the ads
        {40, 40, 50, 100, 5, 0}, // no progress
        {10, 40, 50, 100, 0, 30}, // a seek backwards counts its distance
        {100, 40, 500, 10, 20, 0}, // ads longer than the wall time: nothing played
    };
    for (auto c : cases) {
        context->videoLogStartTime = c.logStart;
        ads->totleTime = c.adTime;
        EXPECT_FLOAT_EQ(GeneralUtils::computePlayTime(c.position, clock->now() - c.wallAgo, c.duration), c.played)
            << c.position << " " << c.wallAgo << " " << c.adTime;
        // Each call zeroes the ad total, so every case sets it afresh.
        EXPECT_EQ(ads->totleTime, 0) << "the ad time is consumed";
    }
}

TEST_F(PlayTime, WithoutContextsTheLogStartsAtZero)
{
    // Without contexts the start counts as 0, so position 12 gives 12, below both the duration of
    // 100 and the wall time of 60.
    EXPECT_FLOAT_EQ(GeneralUtils::computePlayTime(12, clock->now() - 60, 100), 12);
}

TEST_F(PlayTime, DiffPlayTimeMeasuresFromTheLastReset)
{
    auto delegate = AppDelegate::shared();
    EXPECT_EQ(AppState::current(), delegate);
    // A true reset stamps the start in clock milliseconds and clears the difference. Each false
    // reset stores the time since that stamp: 1500 after 1.5 s, 2500 after one more second.
    GeneralUtils::resetDiffPlayTime(true);
    EXPECT_EQ(delegate->startPlayTime, clock->now() * 1000);
    EXPECT_EQ(delegate->diffPlayTime, 0);
    advance(1.5);
    GeneralUtils::resetDiffPlayTime(false);
    EXPECT_EQ(delegate->diffPlayTime, 1500);
    advance(1);
    GeneralUtils::resetDiffPlayTime(false);
    EXPECT_EQ(delegate->diffPlayTime, 2500);
    GeneralUtils::resetDiffPlayTime(true);
    EXPECT_EQ(delegate->diffPlayTime, 0);
    EXPECT_EQ(delegate->startPlayTime, clock->now() * 1000);

    // With no app state current a false reset has nowhere to write; the test only requires that it
    // returns.
    AppState::setCurrent(nullptr);
    GeneralUtils::resetDiffPlayTime(false); // no holder yet: nothing to write
}

TEST_F(PlayTime, DelayedRunsComeLaterOnTheMainQueue)
{
    std::vector<std::string> order;
    // Even a zero delay does not run at once, only when the queue advances; the null callback at 1
    // s must add nothing to the order.
    GeneralUtils::methodAfterDelayRunWithTime(0, [&] { order.push_back("zero"); });
    GeneralUtils::methodAfterDelayRunWithTime(1.5, [&] { order.push_back("later"); });
    GeneralUtils::methodAfterDelayRunWithTime(1, nullptr);
    EXPECT_TRUE(order.empty());
    advance(0);
    EXPECT_EQ(order, std::vector<std::string>{"zero"});
    // At 1.4 s the 1.5 s callback is still pending; 0.1 s more makes it due.
    advance(1.4);
    EXPECT_EQ(order.size(), 1u);
    advance(0.1);
    EXPECT_EQ(order, (std::vector<std::string>{"zero", "later"}));
}

} // namespace
