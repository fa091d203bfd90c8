#include "platform/base/AliveToken.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

struct Owner {
    int calls = 0;
    base::AliveToken alive;

    std::function<void()> callback()
    {
        return [this, alive = alive.observer()] {
            if (alive)
                ++calls;
        };
    }
};

} // namespace

TEST(AliveTokenTest, CallbacksReachTheirOwnerOnlyWhileItLives)
{
    std::function<void()> late;
    {
        Owner owner;
        late = owner.callback();
        late();
        EXPECT_EQ(owner.calls, 1);
    }
    late(); // the owner is gone: nothing runs (ASan reports a call into freed memory)

    Owner ended;
    auto cb = ended.callback();
    ended.alive.end();
    cb();
    EXPECT_EQ(ended.calls, 0);
    EXPECT_FALSE(base::AliveObserver()); // an observer of nothing
}

TEST(AliveTokenTest, ACopiedOwnerHasATokenOfItsOwn)
{
    std::optional<Owner> first(std::in_place);
    Owner copy = *first;
    Owner assigned;
    auto toCopy = copy.callback();
    auto toAssigned = assigned.alive.observer();
    assigned = *first;
    first.reset();
    toCopy();
    EXPECT_EQ(copy.calls, 1); // the copy outlives the original, and so does its token
    EXPECT_TRUE(toAssigned); // assignment kept the token the callback watches
}
