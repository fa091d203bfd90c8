// The search bar above the rows of channel "20": tucked away under the channel bar, shown by
// pulling the list down, and the way to the search start page.
#include "app/home/HomeBaseViewController.h"

#include "app/home/OVSearchEnterView.h"
#include "app/model/OVChannelInfo.h"
#include "app/shell/RouterScreens.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/DeviceProfile.h"

namespace {

constexpr int kSearchEntryEvent = 176;

double searchBarWidth()
{
    const auto p = base::DeviceProfile::current();
    return std::min(p.pointWidth, p.pointHeight);
}

} // namespace

bool HomeBaseViewController::isSearchChannel() const
{
    return menuInfo && menuInfo->channelId() == "20";
}

std::shared_ptr<OVSearchEnterView> HomeBaseViewController::makeSearchView()
{
    if (m_searchView)
        m_searchView->removeFromSuperview();
    m_searchView = std::make_shared<OVSearchEnterView>(ui::Rect(0, 0, searchBarWidth(), kSearchBarHeight));
    std::weak_ptr<HomeBaseViewController> weak = weakPage();
    m_searchView->addTarget(
        [weak](ui::Control&) {
            if (auto page = weak.lock())
                page->showSearchAction();
        },
        ui::ControlEventTouchUpInside);
    return m_searchView;
}

void HomeBaseViewController::hiddenSearchBar()
{
    if (isSearchChannel())
        tableView()->setContentOffset(ui::Point(0, kSearchBarHeight), true);
}

void HomeBaseViewController::showSearchAction()
{
    OVLogsObject::sendActionLogEventType(kSearchEntryEvent);
    ViewControllerBase::pushViewController(*this, RouterScreens::make(RouterScreens::Kind::SearchStart), true);
    isFromSearch = true;
}

void HomeBaseViewController::settleSearchBar(ui::ScrollView& scrollView)
{
    if (!isSearchChannel())
        return;
    const double y = scrollView.contentOffset().y;
    if (y <= 0 || y >= kSearchBarHeight)
        return;
    // pulled down: the whole bar shows; pushed up: it goes
    scrollView.setContentOffset(ui::Point(0, y < m_saveTableOffset ? 0 : kSearchBarHeight), true);
}
