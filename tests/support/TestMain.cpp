#include <gtest/gtest.h>

#include "platform/base/RunLoop.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    base::RunLoop::main().bindToCurrentThread();
    return RUN_ALL_TESTS();
}
