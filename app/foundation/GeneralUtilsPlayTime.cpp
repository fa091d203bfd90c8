#include <cmath>

#include "app/foundation/AppState.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/PlayContext.h"
#include "app/foundation/VideoAdContext.h"
#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"

float GeneralUtils::computePlayTime(double position, double startDate, double duration)
{
    double wall = std::fabs(base::Clock::current().now() - startDate);
    auto ads = VideoAdContext::current();
    double adTime = ads ? ads->totleTime : 0;
    auto context = PlayContext::current();
    double start = context ? context->videoLogStartTime : 0;

    double played = std::fabs(position - start);
    if (played >= duration)
        played = duration;
    // The ad time belongs to one play-log segment only.
    if (ads)
        ads->totleTime = 0;
    if (played <= 0)
        return 0;
    // Never more than the wall time left after the ads, and never below 0 when the
    // ads took longer than the wall time.
    double wallLeft = wall - adTime;
    if (played > wallLeft)
        return static_cast<float>(std::max(wallLeft, 0.0));
    return static_cast<float>(played);
}

void GeneralUtils::resetDiffPlayTime(bool reset)
{
    auto state = AppState::current();
    if (!state)
        return;
    double nowMillis = base::Clock::current().now() * 1000;
    if (reset) {
        state->startPlayTime = nowMillis;
        state->diffPlayTime = 0;
    } else {
        state->diffPlayTime = nowMillis - state->startPlayTime;
    }
}

void GeneralUtils::methodAfterDelayRunWithTime(double seconds, std::function<void()> block)
{
    if (!block)
        return;
    base::dispatch::after(seconds, std::move(block));
}
