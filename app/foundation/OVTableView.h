#pragma once

#include <memory>

#include "platform/ui/TableView.h"

class OVRefreshHeader;
class OVRefreshFooter;

// What a list screen loads when its table's header or footer starts refreshing.
class OVTableRequestDelegate {
public:
    virtual ~OVTableRequestDelegate() = default;
    // The user pulled the list down and let go: load the first page anew.
    virtual void refreshPullingloadData() { }
    // The footer came into view: load the next page.
    virtual void refreshMoreloadData() { }
};

// A table that owns the app's refresh header and footer, wired to a request delegate,
// and can switch either of them off and on. Switching off only empties the slot: the
// same component (with its state and text) comes back when switched on.
class OVTableView : public ui::TableView {
public:
    // A table without header or footer (see addFooterPullMoreViewWithTableRequestDelegate).
    explicit OVTableView(const ui::Rect& frame = ui::Rect(), ui::TableViewStyle style = ui::TableViewStyle::Plain);
    ~OVTableView() override;

    // A table of the style without separator lines, with header and footer for the
    // delegate, on the lists' grey.
    static std::shared_ptr<OVTableView> initWithFrame(const ui::Rect& frame, ui::TableViewStyle style,
                                                      const std::weak_ptr<OVTableRequestDelegate>& delegate);
    // A plain table (separator lines as by default) with the same header, footer and grey.
    static std::shared_ptr<OVTableView> initWithFrame(const ui::Rect& frame,
                                                      const std::weak_ptr<OVTableRequestDelegate>& delegate);

    // true ends any refresh of the header and empties its slot; false shows the kept header,
    // made first for controllerDelegate when there is none.
    void setHeaderViewIsHidden(bool hidden);
    void setFooterViewIsHidden(bool hidden);
    void addFooterPullMoreViewWithTableRequestDelegate(const std::weak_ptr<OVTableRequestDelegate>& delegate);
    void addHeaderRefreshViewWithTableRequestDelegate(const std::weak_ptr<OVTableRequestDelegate>& delegate);

    std::shared_ptr<OVRefreshHeader> headerView;
    std::shared_ptr<OVRefreshFooter> footerView;
    // Components take the delegate of the moment they are made.
    std::weak_ptr<OVTableRequestDelegate> controllerDelegate;

    // Grey 238/238/238 of the lists.
    static ui::Color listGrey() { return ui::Color::rgba255(238, 238, 238); }

private:
    void installComponents(const std::weak_ptr<OVTableRequestDelegate>& delegate);
};
