#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "app/channels/OVMoreChannelCell.h"
#include "app/foundation/OVTableView.h"
#include "app/model/OVChannelInfo.h"
#include "app/shell/OrvelBaseViewController.h"

// The more-channels list, opened from the home channel editor: the server's "more" channels
// twenty to a page, each row with its picture, name and an add/cancel button. A tap stores
// the channel on or off the home bar at once and tells the editor through moreBlock.
class OVChannelMoreViewController : public OrvelBaseViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public OVTableRequestDelegate,
                                    public OVMoreChannelCellDelegate {
public:
    OVChannelMoreViewController();
    ~OVChannelMoreViewController() override;

    // The number of channels on the home bar when the list opened; one more per add, one
    // less per cancel, and the tapped channel's new sortedIndex.
    int64_t lastOrdersCount = 0;
    // Told of each add (true) and cancel (false), once the change is stored.
    std::function<void(const std::shared_ptr<OVChannelInfo>&, bool)> moreBlock;
    OVChannelInfoList channels;
    double cellHeight = 0;
    int64_t channelCount = 0;

    std::shared_ptr<OVTableView> tableView();

    void requestMoreChannelData();
    // A page of rows, or nothing (a failed request or a page without rows).
    void afterRequestMoreChannelData(const std::optional<OVChannelInfoList>& page);

    void refreshMoreloadData() override;
    void freshCurrentRequestByOVLoadDataFailView(OVLoadDataFailView& view) override;
    void moreChannelCell(OVMoreChannelCell& cell, bool likeChannelOrNot) override;

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The page size the server is asked for.
    static constexpr size_t kPageSize = 20;

private:
    ui::Size screenSize() const;

    std::shared_ptr<OVTableView> m_tableView;
};
