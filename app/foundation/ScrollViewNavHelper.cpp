/*
 * Keeps each scroll view's last seen offset as an attachment on that view, 0 until one is stored.
 */
#include "app/foundation/ScrollViewNavHelper.h"

#include <algorithm>

#include "platform/ui/ScrollView.h"

namespace ScrollViewNavHelper {

namespace {
constexpr const char* kOldOffsetY = "oldOffsetY";
}

double oldOffsetY(const ui::ScrollView& scrollView)
{
    return scrollView.attachmentOr<double>(kOldOffsetY, 0.0);
}

void setOldOffsetY(ui::ScrollView& scrollView, double offsetY)
{
    scrollView.setAttachment(kOldOffsetY, offsetY);
}

bool shouldHideNavigationBar(ui::ScrollView& scrollView)
{
    const double y = scrollView.contentOffset().y;
    const bool hide = y > 0 && y >= oldOffsetY(scrollView);
    // The stored offset is capped at the bottom-most offset, so a bounce past the end is not
    // remembered: content 1000, bounds 600 and offset 450 store 400.
    setOldOffsetY(scrollView, std::min(y, scrollView.contentSize().height - scrollView.bounds().height()));
    return hide;
}

} // namespace ScrollViewNavHelper
