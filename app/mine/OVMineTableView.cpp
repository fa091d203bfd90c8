/*
 * Implements the user-centre table, which serves as its own data source, its own delegate, and the
 * delegate of its subscription strip. sectionData holds the row objects of each section; in
 * section 0 the strip replaces the normal cell whenever isStripRow says so. The head view is built
 * lazily and its buttons are routed to classifyAction and userLoginbuttonAction. Every selection
 * reaches mineDelegate as a row object, an account or an action number. Scrolling stretches the
 * head picture and moves a red backdrop behind the status bar. Tables are made through
 * initMineTableView.
 */
#include "app/mine/OVMineTableView.h"

#include "app/mine/MineStyle.h"
#include "app/mine/OVMineHeadView.h"
#include "app/mine/OVMineRowObject.h"
#include "app/mine/OVMineSectionView.h"
#include "app/stats/OVLogsObject.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Button.h"

using MineStyle::metric;

namespace {

// The strip's identifier matches the default one of OVMineSubscribeCell.
constexpr const char* kNormalCell = "mine_cell";
constexpr const char* kSubscribeCell = "mine_subscribecell";

} // namespace

// The frame starts 20 points above the screen; scrollViewDidScroll reads that offset back as the
// height of the status bar.
OVMineTableView::OVMineTableView()
    : ui::TableView(ui::Rect(0, -20, MineStyle::screenWidth(), MineStyle::screenHeight()), ui::TableViewStyle::Grouped)
{
}

std::shared_ptr<OVMineTableView> OVMineTableView::initMineTableView()
{
    std::shared_ptr<OVMineTableView> table(new OVMineTableView());
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setBackgroundColor(MineStyle::pageBackground());
    auto backdrop = std::make_shared<ui::View>();
    backdrop->setBackgroundColor(MineStyle::pageBackground());
    table->setBackgroundView(backdrop);
    table->setShowsVerticalScrollIndicator(false);
    table->setDataSource(table);
    table->setDelegate(table);
    // The head view is made only after the table is owned by a shared_ptr, so the weak_from_this
    // inside mineHeadView refers to a live owner.
    table->setTableHeaderView(table->mineHeadView());
    return table;
}

std::shared_ptr<OVMineHeadView> OVMineTableView::mineHeadView()
{
    if (m_mineHeadView)
        return m_mineHeadView;
    m_mineHeadView =
        std::make_shared<OVMineHeadView>(ui::Rect(0, 0, MineStyle::screenWidth(), metric("Mine_head_height")));
    // Targets hold the table weakly, so the head view's buttons do not keep the table alive.
    std::weak_ptr<base::Object> weak = weak_from_this();
    m_mineHeadView->classifyView->addTarget(
        [weak](ui::Control& sender) {
            if (auto self = weak.lock())
                static_cast<OVMineTableView&>(*self).classifyAction(sender);
        },
        ui::ControlEventTouchUpInside);
    // The picture button and the name button share one action; their tags decide which log event
    // is sent.
    for (const auto& button : {m_mineHeadView->userImgbutton, m_mineHeadView->userNamebutton})
        button->addTarget(
            [weak](ui::Control& sender) {
                if (auto self = weak.lock())
                    static_cast<OVMineTableView&>(*self).userLoginbuttonAction(sender);
            },
            ui::ControlEventTouchUpInside);
    return m_mineHeadView;
}

int OVMineTableView::numberOfSectionsInTableView(ui::TableView&)
{
    return static_cast<int>(sectionData.size());
}

int OVMineTableView::numberOfRowsInSection(ui::TableView&, int section)
{
    // Out-of-range sections report no rows.
    if (section < 0 || static_cast<size_t>(section) >= sectionData.size())
        return 0;
    return static_cast<int>(sectionData[static_cast<size_t>(section)].size());
}

bool OVMineTableView::isStripRow(const ui::IndexPath& indexPath) const
{
    if (indexPath.section != 0)
        return false;
    const size_t accounts = mySubscibes ? mySubscibes->size() : 0;
    // For example, a signed-in user with 2 accounts gets a normal row; a signed-in user with 5
    // accounts, or any signed-out user, gets the strip.
    return !(accounts < 3 && isLogin);
}

std::shared_ptr<ui::TableViewCell> OVMineTableView::cellForRowAtIndexPath(ui::TableView&,
                                                                          const ui::IndexPath& indexPath)
{
    // at() throws on an index outside sectionData.
    const auto& section = sectionData.at(static_cast<size_t>(indexPath.section));
    const auto& row = section.at(static_cast<size_t>(indexPath.row));
    if (isStripRow(indexPath)) {
        // Strip cells are created new on every call, not dequeued.
        auto cell = std::make_shared<OVMineSubscribeCell>(ui::TableViewCellStyle::Default, kSubscribeCell);
        if (isLogin && mySubscibes) {
            // A signed-in user reaches this branch only with at least 3 accounts, so the first
            // three are shown. A signed-out user gets no list, so the cell keeps its prompt.
            Accounts first(mySubscibes->begin(), mySubscibes->begin() + std::min<size_t>(3, mySubscibes->size()));
            cell->setSubscribeInfos(first);
        }
        // The delegate field is weak, so the cell does not keep the table alive.
        cell->subcriebeCellDelegate = std::static_pointer_cast<OVMineTableView>(shared_from_this());
        cell->setIsShowBtLine(true);
        cell->setCellObject(row);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<OVMineNormalCell>(dequeueReusableCell(kNormalCell));
    if (!cell)
        cell = std::make_shared<OVMineNormalCell>(ui::TableViewCellStyle::Default, kNormalCell);
    // In a 3-row section, row 0 gets a full top line, rows 1 and 2 get indented lines, and only
    // row 2 gets the bottom line.
    cell->setIsPart(indexPath.row >= 1 && section.size() >= 2);
    cell->setIsShowBtLine(static_cast<size_t>(indexPath.row) + 1 == section.size());
    cell->setCellObject(row);
    return cell;
}

double OVMineTableView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    if (isStripRow(indexPath))
        return metric("Mine_subscirbe_cellHg");
    // The height is read from the metric once and cached while it is non-zero.
    if (normalCellHeight == 0)
        normalCellHeight = metric("Mine_normal_cell_height");
    return normalCellHeight;
}

long OVMineTableView::gap()
{
    if (sectionHeight == 0)
        sectionHeight = static_cast<long>(metric("Mine_table_section_height"));
    return sectionHeight;
}

double OVMineTableView::heightForHeaderInSection(ui::TableView&, int section)
{
    // Halving is integer division on the long: with a gap of 15, section 0's header is 15 while
    // later headers and all footers are 7.
    return section == 0 ? static_cast<double>(gap()) : static_cast<double>(gap() / 2);
}

double OVMineTableView::heightForFooterInSection(ui::TableView&, int)
{
    return static_cast<double>(gap() / 2);
}

std::shared_ptr<ui::View> OVMineTableView::viewForHeaderInSection(ui::TableView&, int)
{
    auto view = std::make_shared<OVMineSectionView>();
    // A clear header lets the table background show through; the footer keeps the page colour set
    // by the section view.
    view->setBackgroundColor(ui::Color::clear());
    view->setIsHiddenLine(true);
    return view;
}

std::shared_ptr<ui::View> OVMineTableView::viewForFooterInSection(ui::TableView&, int)
{
    auto view = std::make_shared<OVMineSectionView>();
    view->setIsHiddenLine(true);
    return view;
}

void OVMineTableView::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    // Indices outside sectionData are ignored instead of reaching the delegate.
    if (indexPath.section < 0 || static_cast<size_t>(indexPath.section) >= sectionData.size())
        return;
    const auto& section = sectionData[static_cast<size_t>(indexPath.section)];
    if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= section.size())
        return;
    if (auto delegate = mineDelegate.lock())
        delegate->mineTableView(*this, section[static_cast<size_t>(indexPath.row)]);
}

void OVMineTableView::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    auto head = mineHeadView();
    const double y = scrollView.contentOffset().y;
    // Pulling down to y = -50 makes the picture bgImgHeight + 50; scrolling up leaves it at
    // bgImgHeight.
    head->setImgWH(head->bgImgHeight - std::min(y, 0.0));

    // The table starts under the status bar (its frame reaches above the screen by the
    // bar's height): the bar covers the content from y + that height down.
    const double above = -frame().minY();
    // The backdrop applies only when the frame starts above the screen.
    if (above <= 0)
        return;
    if (!m_statusBackdrop) {
        m_statusBackdrop = std::make_shared<ui::View>();
        m_statusBackdrop->setBackgroundColor(MineStyle::accentRed());
        m_statusBackdrop->setUserInteractionEnabled(false);
        addSubview(m_statusBackdrop);
    }
    // With a 20-point offset and y = 100, the backdrop is placed at y = 120 with a height of 20,
    // covering the content under the bar; it is hidden at y ≤ 0.
    m_statusBackdrop->setFrame(ui::Rect(0, y + above, frame().width(), above));
    m_statusBackdrop->setHidden(y <= 0);
    // Moved to the front on every scroll so that cells added later do not cover it.
    bringSubviewToFront(m_statusBackdrop);
}

// A tapped strip tile is passed on to mineDelegate as its account.
void OVMineTableView::subscribeCell(OVMineSubscribeCell&, const std::shared_ptr<OVWeMediaInfo>& account)
{
    if (auto delegate = mineDelegate.lock())
        delegate->mineTableView(*this, account);
}

void OVMineTableView::classifyAction(ui::Control&)
{
    static constexpr struct {
        ActionLogEventType event;
        unsigned long action;
    } kCounters[] = {{52, 2}, {53, 3}, {54, 4}};
    const long index = mineHeadView()->classifyView->selectIndex;
    // For example, selectIndex 1 sends event 53 and action 3; any index outside 0 to 2 does
    // nothing.
    if (index < 0 || index > 2)
        return;
    const auto& counter = kCounters[index];
    OVLogsObject::sendActionLogEventType(counter.event);
    if (auto delegate = mineDelegate.lock())
        delegate->mineTableView(*this, counter.action);
}

void OVMineTableView::userLoginbuttonAction(ui::Control& sender)
{
    // Both buttons first send action 1 to the delegate; then tag 100 logs 50, tag 101 logs 51, and
    // any other tag logs nothing.
    if (auto delegate = mineDelegate.lock())
        delegate->mineTableView(*this, 1ul);
    if (sender.tag() == 100)
        OVLogsObject::sendActionLogEventType(50);
    else if (sender.tag() == 101)
        OVLogsObject::sendActionLogEventType(51);
}
