/*
 * Fits a table with the app's refresh header and footer, built by refreshslots in the lists' grey
 * and tied to a request delegate held weakly. Both initWithFrame factories make the table and call
 * installComponents, which creates both components, puts them in the table's slots, remembers the
 * delegate and paints the background grey. The hide setters pass the kept component, plus a maker
 * for a new one, to refreshslots. The add methods replace one component and the remembered
 * delegate.
 */
#include "app/foundation/OVTableView.h"

#include "app/foundation/RefreshSlots.h"

namespace {

std::shared_ptr<OVRefreshHeader> makeHeader(const std::weak_ptr<OVTableRequestDelegate>& delegate)
{
    return refreshslots::makeHeader(delegate, OVTableView::listGrey());
}

std::shared_ptr<OVRefreshFooter> makeFooter(const std::weak_ptr<OVTableRequestDelegate>& delegate)
{
    return refreshslots::makeFooter(delegate, OVTableView::listGrey());
}

} // namespace

OVTableView::OVTableView(const ui::Rect& frame, ui::TableViewStyle style)
    : ui::TableView(frame, style)
{
}

OVTableView::~OVTableView() = default;

std::shared_ptr<OVTableView> OVTableView::initWithFrame(const ui::Rect& frame, ui::TableViewStyle style,
                                                        const std::weak_ptr<OVTableRequestDelegate>& delegate)
{
    auto table = std::make_shared<OVTableView>(frame, style);
    // Only this overload removes the separator lines.
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->installComponents(delegate);
    return table;
}

std::shared_ptr<OVTableView> OVTableView::initWithFrame(const ui::Rect& frame,
                                                        const std::weak_ptr<OVTableRequestDelegate>& delegate)
{
    auto table = std::make_shared<OVTableView>(frame, ui::TableViewStyle::Plain);
    table->installComponents(delegate);
    return table;
}

void OVTableView::installComponents(const std::weak_ptr<OVTableRequestDelegate>& delegate)
{
    headerView = makeHeader(delegate);
    setRefreshHeader(headerView);
    footerView = makeFooter(delegate);
    setRefreshFooter(footerView);
    // Remembering the delegate here means components rebuilt later by the hide setters answer to
    // the same delegate.
    controllerDelegate = delegate;
    setBackgroundColor(listGrey());
}

void OVTableView::setHeaderViewIsHidden(bool hidden)
{
    // The lambda reads controllerDelegate only when it runs, so a rebuilt header takes whatever
    // delegate is current then.
    refreshslots::setHeaderHidden(*this, headerView, hidden, [this] { return makeHeader(controllerDelegate); });
}

void OVTableView::setFooterViewIsHidden(bool hidden)
{
    refreshslots::setFooterHidden(*this, footerView, hidden, [this] { return makeFooter(controllerDelegate); });
}

void OVTableView::addFooterPullMoreViewWithTableRequestDelegate(const std::weak_ptr<OVTableRequestDelegate>& delegate)
{
    footerView = makeFooter(delegate);
    setRefreshFooter(footerView);
    // The existing header keeps its own delegate, but a header rebuilt later through
    // setHeaderViewIsHidden takes this new one.
    controllerDelegate = delegate;
}

void OVTableView::addHeaderRefreshViewWithTableRequestDelegate(const std::weak_ptr<OVTableRequestDelegate>& delegate)
{
    headerView = makeHeader(delegate);
    setRefreshHeader(headerView);
    controllerDelegate = delegate;
}
