#include "platform/base/UnderWay.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

// A hold counts its piece while any copy of it lives, and takes it off once: at an early
// end() or when the last copy goes, whichever comes first.
TEST(UnderWayTest, EachPieceComesOffOnceWhenItsLastHoldGoesOrItEnds)
{
    base::UnderWay count;
    auto first = count.hold();
    std::optional<base::UnderWay::Hold> second = count.hold();
    EXPECT_EQ(count.count(), 2u);
    {
        auto copy = first;
        first = {};
        EXPECT_EQ(count.count(), 2u); // the copy still holds it
    }
    EXPECT_EQ(count.count(), 1u);

    auto copy = *second;
    copy.end();
    copy.end();
    EXPECT_EQ(count.count(), 0u);
    second.reset(); // ended already: the last copies going take nothing more off
    copy = {};
    EXPECT_EQ(count.count(), 0u);

    // A piece begun by hand ends by hand, or with the hold that takes it over.
    count.begin();
    count.begin();
    count.end();
    EXPECT_EQ(count.count(), 1u);
    {
        auto taken = count.holdBegun();
        EXPECT_EQ(count.count(), 1u);
    }
    EXPECT_EQ(count.count(), 0u);
}

TEST(UnderWayTest, CopiesEndedAndDroppedOnManyThreadsTakeThePieceOffOnce)
{
    base::UnderWay count;
    auto other = count.hold();
    std::vector<std::thread> threads;
    {
        auto hold = count.hold();
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([copy = hold, i] {
                if (i % 2)
                    copy.end();
            });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(count.count(), 1u); // only the other piece is left
    other.end();
    EXPECT_EQ(count.count(), 0u);
}
