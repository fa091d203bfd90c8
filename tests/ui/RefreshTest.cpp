#include <gtest/gtest.h>

#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "tests/ui/ScrollTestSupport.h"

using namespace ui;

namespace {

// Subclasses the way the app's header and footer do: set-up hook, state reaction after
// the base's setter, pulling percentage.
template <class Base> class Noting : public Base {
public:
    void prepare() override
    {
        Base::prepare();
        prepared++;
        Base::setHeight(55);
    }
    void setState(RefreshState s) override
    {
        if (s == Base::state())
            return;
        Base::setState(s);
        states.push_back(int(s));
    }
    void setPullingPercent(double p) override
    {
        Base::setPullingPercent(p);
        maxPercent = std::max(maxPercent, p);
    }
    int prepared = 0;
    std::vector<int> states;
    double maxPercent = 0;
};
using Header = Noting<RefreshHeader>;
using Footer = Noting<RefreshFooter>;

class RefreshTest : public uitest::ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        sv = std::make_shared<ScrollView>(Rect(0, 0, 320, 568));
        sv->setContentSize(Size{320, 1500});
        sv->setAlwaysBounceVertical(true);
        root->addSubview(sv);
        header = RefreshComponent::make<Header>();
        header->setRefreshingAction([this] { pulls++; });
        footer = RefreshComponent::make<Footer>();
        footer->setRefreshingAction([this] { mores++; });
    }
    void scrollToEnd() { sv->setContentOffset(sv->maximumContentOffset()); }

    std::shared_ptr<ScrollView> sv;
    std::shared_ptr<Header> header;
    std::shared_ptr<Footer> footer;
    int pulls = 0, mores = 0;
};

TEST_F(RefreshTest, SetUpRunsOnceAndEndsIdle)
{
    EXPECT_EQ(header->prepared, 1);
    EXPECT_EQ(header->states, std::vector<int>{1});
    EXPECT_EQ(header->height(), 55);
    sv->setRefreshHeader(header);
    EXPECT_EQ(header->prepared, 1);
    EXPECT_EQ(header->frame(), Rect(0, -55, 320, 55));
}

TEST_F(RefreshTest, HeaderPullsRefreshesAndEnds)
{
    sv->setRefreshHeader(header);
    // a short pull goes back to idle when let go
    drag(Point{160, 100}, Point{160, 160}, 0.4, 10, false);
    EXPECT_EQ(header->state(), RefreshState::Idle);
    EXPECT_GT(header->maxPercent, 0.3);
    EXPECT_LT(header->maxPercent, 1);
    TouchDispatcher::shared().touchUp(1, Point{160, 160});
    advance(2);
    EXPECT_EQ(pulls, 0);

    // past the header's height: pulling; pushed back while held: idle; pulled again
    drag(Point{160, 100}, Point{160, 300}, 0.4, 10, false);
    EXPECT_EQ(header->state(), RefreshState::Pulling);
    EXPECT_GE(header->pullingPercent(), 1);
    auto& finger = TouchDispatcher::shared();
    finger.touchMove(1, Point{160, 150});
    EXPECT_EQ(header->state(), RefreshState::Idle);
    finger.touchMove(1, Point{160, 300});
    EXPECT_EQ(header->state(), RefreshState::Pulling);
    advance(0.3);
    finger.touchUp(1, Point{160, 300});
    EXPECT_EQ(header->state(), RefreshState::Refreshing);
    EXPECT_EQ(pulls, 0) << "the action runs later, on the main queue";
    advance(2);
    EXPECT_EQ(pulls, 1);
    // the list rests with the header in view
    EXPECT_EQ(sv->contentInset().top, 55);
    EXPECT_EQ(sv->contentOffset().y, -55);

    header->endRefreshing();
    advance(2);
    EXPECT_EQ(header->state(), RefreshState::Idle);
    EXPECT_EQ(sv->contentInset().top, 0);
    EXPECT_EQ(sv->contentOffset().y, 0);
    EXPECT_EQ(header->states, (std::vector<int>{1, 2, 1, 2, 3, 1}));
    EXPECT_EQ(pulls, 1);
}

TEST_F(RefreshTest, HeaderBeginsFromCodeAndWaitsForTheScreen)
{
    sv->setRefreshHeader(header);
    sv->setContentOffset(Point{0, 300});
    header->beginRefreshing();
    EXPECT_EQ(header->state(), RefreshState::Refreshing);
    advance(1);
    EXPECT_EQ(pulls, 1);
    EXPECT_EQ(sv->contentOffset().y, -55);
    header->endRefreshing();

    // off screen: will refresh, then refreshes when shown
    sv->removeFromSuperview();
    header->beginRefreshing();
    EXPECT_EQ(header->state(), RefreshState::WillRefresh);
    advance(1);
    EXPECT_EQ(pulls, 1);
    root->addSubview(sv);
    EXPECT_EQ(header->state(), RefreshState::Refreshing);
    advance(1);
    EXPECT_EQ(pulls, 2);

    // taken out of its slot, the header gives its room back and keeps its object
    sv->setRefreshHeader(nullptr);
    EXPECT_EQ(sv->contentInset().top, 0);
    EXPECT_EQ(header->superview(), nullptr);
}

// A refresh that ends before its header finished coming into view goes back to the top
// of the list at once, not on to the header's place.
TEST_F(RefreshTest, RefreshEndedWhileTheHeaderComesInGoesBackToTheTop)
{
    sv->setRefreshHeader(header);
    header->beginRefreshing();
    EXPECT_EQ(sv->contentInset().top, 55);
    header->endRefreshing();
    for (int i = 0; i < 10; ++i) {
        advance(0.1);
        EXPECT_EQ(sv->contentOffset().y, 0) << i;
    }
    EXPECT_EQ(sv->contentInset().top, 0);
    EXPECT_EQ(header->state(), RefreshState::Idle);

    // ended halfway in: it turns back from where it is
    header->beginRefreshing();
    advance(0.1);
    const double halfway = sv->contentOffset().y;
    EXPECT_LT(halfway, 0);
    EXPECT_GT(halfway, -55);
    header->endRefreshing();
    advance(2);
    EXPECT_NEAR(sv->contentOffset().y, 0, 1e-9);
}

TEST_F(RefreshTest, ActionOfAGoneTargetIsNotRun)
{
    auto target = std::make_shared<base::Object>();
    int calls = 0;
    header->setRefreshingAction(nullptr);
    header->setRefreshingTarget(target, [&](base::Object&) { calls++; });
    sv->setRefreshHeader(header);
    header->beginRefreshing();
    advance(1);
    EXPECT_EQ(calls, 1);
    header->endRefreshing();
    header->beginRefreshing();
    target.reset();
    advance(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(RefreshTest, FooterTriggersOncePerReachOfTheEnd)
{
    sv->setRefreshFooter(footer);
    EXPECT_EQ(sv->contentInset().bottom, 55);
    EXPECT_EQ(footer->frame().y(), 1500);

    // a fling that ends at the bottom triggers once
    sv->setContentOffset(Point{0, 500});
    drag(Point{160, 500}, Point{160, 100}, 0.05, 5);
    advance(5);
    EXPECT_EQ(footer->state(), RefreshState::Refreshing);
    EXPECT_EQ(mores, 1);
    // the load failed: idle again, still at the end, no second request by itself
    footer->endRefreshing();
    sv->setContentOffset(Point{0, sv->contentOffset().y - 1});
    sv->setContentOffset(sv->maximumContentOffset());
    advance(1);
    EXPECT_EQ(mores, 1);
    // leaving the end and coming back arms it again
    sv->setContentOffset(Point{0, 300});
    scrollToEnd();
    advance(1);
    EXPECT_EQ(mores, 2);
    // more rows came: the footer follows the content's end
    sv->setContentSize(Size{320, 2500});
    footer->endRefreshing();
    EXPECT_EQ(footer->frame().y(), 2500);
    scrollToEnd();
    advance(1);
    EXPECT_EQ(mores, 3);

    // no more data: never triggers, until reset
    footer->endRefreshingWithNoMoreData();
    sv->setContentOffset(Point{0, 300});
    scrollToEnd();
    dragAndRest(Point{160, 400}, Point{160, 300});
    advance(2);
    EXPECT_EQ(mores, 3);
    EXPECT_EQ(footer->states.back(), 5);
    footer->resetNoMoreData();
    sv->setContentOffset(Point{0, 300});
    scrollToEnd();
    advance(1);
    EXPECT_EQ(mores, 4);
}

TEST_F(RefreshTest, HiddenFooterGivesItsRoomBackAndStaysQuiet)
{
    sv->setRefreshFooter(footer);
    footer->setFooterHidden(true);
    EXPECT_EQ(sv->contentInset().bottom, 0);
    scrollToEnd();
    dragAndRest(Point{160, 400}, Point{160, 300});
    advance(2);
    EXPECT_EQ(mores, 0);
    footer->setFooterHidden(false);
    EXPECT_EQ(sv->contentInset().bottom, 55);
    sv->setRefreshFooter(nullptr);
    EXPECT_EQ(sv->contentInset().bottom, 0);
}

TEST_F(RefreshTest, ShortListLoadsMoreOnlyWhenPulledUp)
{
    sv->setContentSize(Size{320, 200});
    sv->setRefreshFooter(footer);
    sv->setRefreshHeader(header);
    advance(1);
    EXPECT_EQ(mores, 0) << "a short list is not at its end by itself";
    dragAndRest(Point{160, 400}, Point{160, 300});
    advance(2);
    EXPECT_EQ(mores, 1);
    EXPECT_EQ(pulls, 0);
}

} // namespace
