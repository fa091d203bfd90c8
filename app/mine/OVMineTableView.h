#pragma once

#include <memory>
#include <vector>

#include "app/mine/OVMineSubscribeCell.h"
#include "platform/ui/TableView.h"

class OVMineHeadView;
class OVMineRowObject;
class OVMineTableView;
class OVWeMediaInfo;

class OVMineTableViewDelegate {
public:
    virtual ~OVMineTableViewDelegate() = default;
    // 1 the account (avatar or name), 2 history, 3 cache, 4 favourites.
    virtual void mineTableView(OVMineTableView&, unsigned long /*userActionType*/) { }
    virtual void mineTableView(OVMineTableView&, const std::shared_ptr<OVMineRowObject>& /*didSelectRowObject*/) { }
    virtual void mineTableView(OVMineTableView&, const std::shared_ptr<OVWeMediaInfo>& /*didSelectWeMediaInfo*/) { }
};

// The one table of the user-centre tab: the head as its table head, the menu as plain rows,
// the first section as the subscriptions strip (signed out, or three accounts and more)
// or a plain row, grey gaps around every section; pulling down stretches the head.
class OVMineTableView : public ui::TableView,
                        public ui::TableViewDataSource,
                        public ui::TableViewDelegate,
                        public OVMineSubscribeCellDelegate {
public:
    using ui::TableView::cellForRowAtIndexPath;
    using ui::TableView::numberOfRowsInSection;
    using Section = std::vector<std::shared_ptr<OVMineRowObject>>;
    using Accounts = std::vector<std::shared_ptr<OVWeMediaInfo>>;

    static std::shared_ptr<OVMineTableView> initMineTableView();

    std::shared_ptr<OVMineHeadView> mineHeadView();
    // Plain setters: the owner reloads afterwards.
    std::vector<Section> sectionData;
    // Nothing while signed out.
    std::optional<Accounts> mySubscibes;
    bool isLogin = false;
    std::weak_ptr<OVMineTableViewDelegate> mineDelegate;
    double normalCellHeight = 0;
    long sectionHeight = 0;

    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    double heightForHeaderInSection(ui::TableView&, int section) override;
    double heightForFooterInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView&) override;
    void subscribeCell(OVMineSubscribeCell&, const std::shared_ptr<OVWeMediaInfo>& account) override;

    // The counters strip's and the head buttons' actions.
    void classifyAction(ui::Control& sender);
    void userLoginbuttonAction(ui::Control& sender);

private:
    OVMineTableView();
    bool isStripRow(const ui::IndexPath& indexPath) const;
    long gap();

    std::shared_ptr<OVMineHeadView> m_mineHeadView;
    // The head's red behind the status bar once the head has scrolled out from under it, so
    // the bar's light texts never stand over the rows.
    std::shared_ptr<ui::View> m_statusBackdrop;
};
