/*
 * Builds the definition chooser: a table whose rows come from the key list the item offers, titled
 * through the live or on-demand title map and coloured red for the key in use. One Source object
 * answers the table as both data source and delegate and calls back into the chooser for the row
 * count and the cells. Each cell keeps a raw pointer back to the chooser, so a tap runs
 * cellPressHandler and then changeVideoRate, which stores the key in settings, reloads the rows
 * and reports to the weak delegate. updateRateInfo picks the title map that cellForRow reads, and
 * setDataRateList runs it again for each new list.
 */
#include "app/controls/VQDataRateView.h"

#include "app/controls/ControlMetrics.h"
#include "app/player/PlayItemInfo.h"
#include "platform/base/Settings.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"
#include "platform/ui/gfx/Image.h"

#include <algorithm>

namespace {

// The first live key is the one an empty live choice falls back to in updateRateInfo.
const std::vector<std::string> kLiveKeys{"video", "videoH", "videoM", "videoL"};
const std::vector<std::string> kOnDemandKeys{"mp41M", "mp4500k", "mp4350k"};
const std::map<std::string, std::string> kLiveTitles{
    {"video", "自动"}, {"videoH", "高清"}, {"videoM", "标清"}, {"videoL", "流畅"}};
const std::map<std::string, std::string> kOnDemandTitles{{"mp41M", "超清"}, {"mp4500k", "高清"}, {"mp4350k", "标清"}};
// Used twice: as the text colour of the row in use, and at half alpha as the pressed background of
// a row's button.
const ui::Color kRed = ui::Color::rgba255(245, 67, 67);

} // namespace

// ---- The row ----

VQDataRateCell::VQDataRateCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    textLabel()->setFont(ui::Font::boldSystem(16));
    textLabel()->setTextAlignment(ui::TextAlignment::Center);
    setBackgroundColor(ui::Color::clear());
    // The button is added to the cell itself and spans all of it, so it takes every tap on the
    // row; the line view goes into the content view beneath it.
    button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    button->setBackgroundImage(ui::Image::fromColor(ui::Color::clear()), ui::ControlStateNormal);
    button->setBackgroundImage(ui::Image::fromColor(ui::Color(kRed.r, kRed.g, kRed.b, 0.5)),
                               ui::ControlStateHighlighted);
    // The lambda captures the cell, which owns the button and therefore outlives the target.
    button->addTarget([this](ui::Control&) { cellPressHandler(); }, ui::ControlEventTouchUpInside);
    addSubview(button);
    button->makeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(0.0); });
    lineView = std::make_shared<ui::ImageView>();
    lineView->setBackgroundColor(ui::Color(85 / 255.0, 85 / 255.0, 85 / 255.0, 1));
    lineView->setHidden(true);
    contentView()->addSubview(lineView);
    lineView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(20.0);
        make.right.equalTo(-20.0);
        make.bottom.equalTo(0.0);
        make.height.equalTo(0.5);
    });
}

void VQDataRateCell::setShowLine(bool show)
{
    m_showLine = show;
    lineView->setHidden(!show);
}

void VQDataRateCell::cellPressHandler()
{
    // The chooser sets this pointer in cellForRow each time a cell is handed out, so a reused cell
    // always points at the current chooser.
    if (delegate)
        delegate->changeVideoRate(useType);
}

// ---- The table's data source and delegate ----

class VQDataRateView::Source : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    explicit Source(VQDataRateView& owner)
        : m_owner(owner)
    {
    }
    // Rows follow the list the item offers, not the mode's full key list, so a key the item lacks
    // gets no row.
    int numberOfRowsInSection(ui::TableView&, int) override { return int(m_owner.m_dataRateList.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override
    {
        return m_owner.cellForRow(table, path.row);
    }
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }

private:
    // The chooser owns this Source through a shared pointer, so the reference lives exactly as
    // long as the Source can be called.
    VQDataRateView& m_owner;
};

// ---- The chooser ----

VQDataRateView::VQDataRateView()
{
    setBackgroundColor(ui::Color(0, 0, 0, 0.8));
    m_source = std::make_shared<Source>(*this);
    tableView = std::make_shared<ui::TableView>(ui::TableViewStyle::Plain);
    tableView->setBackgroundColor(ui::Color::clear());
    tableView->setDataSource(m_source);
    tableView->setDelegate(m_source);
    tableView->setShowsVerticalScrollIndicator(true);
    tableView->setScrollEnabled(true);
    tableView->setUserInteractionEnabled(true);
    tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView->setRowHeight(kRowHeight);
    tableView->registerClass<VQDataRateCell>(VQDataRateCell::kReuseIdentifier);
    addSubview(tableView);
    // The list is still empty here, so the table starts with a height of 0 until setDataRateList
    // gives it rows.
    updateConstraintsForTableView();
    updateRateInfo();
}

VQDataRateView::~VQDataRateView() = default;

void VQDataRateView::updateRateInfo()
{
    // The play kind is read again on each call, so the title map tracks the item that is playing
    // right now.
    m_live = PlayItemInfo::isPlayLiveType();
    if (m_live) {
        m_dataRateKeys = kLiveKeys;
        m_dataRateDict = kLiveTitles;
        if (liveUseType.empty())
            liveUseType = kLiveKeys.front();
    } else {
        m_dataRateKeys = kOnDemandKeys;
        m_dataRateDict = kOnDemandTitles;
        // An on-demand choice left empty is filled from the stored setting, but a choice that is
        // already set is kept as it is.
        if (currentUseType.empty())
            currentUseType = base::Settings::standard().getString("defaultUsetype");
    }
}

void VQDataRateView::updateConstraintsForTableView()
{
    // Rows times 60, capped at the screen's short side; for example 3 rows give 180, and any extra
    // rows scroll inside that height.
    const double height = std::min(kRowHeight * double(m_dataRateList.size()), ControlMetrics::shortSide());
    tableView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(0.0);
        make.right.equalTo(0.0);
        make.centerY.equalTo(0.0);
        make.height.equalTo(height);
    });
}

void VQDataRateView::setDataRateList(const std::optional<std::vector<std::string>>& list)
{
    // No list at all is treated like an empty one: no rows and a table height of 0.
    m_dataRateList = list.value_or(std::vector<std::string>{});
    // the titles follow the kind of the item the list belongs to, not the kind at construction
    updateRateInfo();
    reloadDataRate();
}

void VQDataRateView::reloadDataRate()
{
    // The delegate is told before the reload, so a title it reads reflects the current choice
    // rather than the new rows.
    updateConstraintsForTableView();
    if (auto d = delegate.lock())
        d->updateRateBottomTitle(*this);
    tableView->reloadData();
}

std::shared_ptr<VQDataRateCell> VQDataRateView::cellForRow(ui::TableView& table, int row)
{
    auto cell = std::dynamic_pointer_cast<VQDataRateCell>(table.dequeueReusableCell(VQDataRateCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<VQDataRateCell>(ui::TableViewCellStyle::Default, VQDataRateCell::kReuseIdentifier);
    // A row outside the list gets an empty key, which leaves its title empty and makes a tap on it
    // do nothing.
    const std::string key = row >= 0 && size_t(row) < m_dataRateList.size() ? m_dataRateList[size_t(row)] : "";
    auto title = m_dataRateDict.find(key);
    cell->textLabel()->setText(title == m_dataRateDict.end() ? "" : title->second);
    cell->useType = key;
    // The key in use is picked by the play kind at this call, not by the kind stored in m_live.
    const std::string& current = PlayItemInfo::isPlayLiveType() ? liveUseType : currentUseType;
    cell->textLabel()->setTextColor(key == current ? kRed : ui::Color::white());
    cell->delegate = this;
    // Reused cells may carry an earlier state, so the separator line is hidden on every pass.
    cell->setShowLine(false);
    return cell;
}

void VQDataRateView::changeVideoRate(const std::string& key)
{
    if (key.empty())
        return;
    auto& settings = base::Settings::standard();
    if (PlayItemInfo::isPlayLiveType()) {
        // Tapping the row already in use stores nothing and reports only that nothing changed.
        if (key == liveUseType) {
            if (auto d = delegate.lock())
                d->dataRateDidNotChanged(*this);
            return;
        }
        liveUseType = key;
        settings.setString("defaultLiveUseType", key);
    } else {
        if (key == currentUseType) {
            if (auto d = delegate.lock())
                d->dataRateDidNotChanged(*this);
            return;
        }
        currentUseType = key;
        // Only an on-demand choice sets the flag that marks the definition as picked by the user.
        settings.setBool("userChangeUseType", true);
        settings.setString("defaultUsetype", key);
    }
    // The reload recolours the rows so the new key shows red. Each report locks the delegate
    // separately, so one that is gone by then is simply skipped.
    tableView->reloadData();
    if (auto d = delegate.lock())
        d->dataRateDidChanged(*this);
    if (auto d = delegate.lock())
        d->updateRateBottomTitle(*this);
}

std::string VQDataRateView::getCurrentRateTitle(bool isLive)
{
    auto& settings = base::Settings::standard();
    // The mode comes from the argument, not from the play kind. An empty key is first filled from
    // its stored setting, which writes that value into the chooser's field.
    if (isLive) {
        if (liveUseType.empty())
            liveUseType = settings.getString("defaultLiveUseType");
        if (std::find(kLiveKeys.begin(), kLiveKeys.end(), liveUseType) == kLiveKeys.end())
            return "自动";
    } else {
        if (currentUseType.empty())
            currentUseType = settings.getString("defaultUsetype");
        if (std::find(kOnDemandKeys.begin(), kOnDemandKeys.end(), currentUseType) == kOnDemandKeys.end())
            return "";
    }
    return definitionTitle(isLive ? liveUseType : currentUseType, isLive);
}

std::string definitionTitle(const std::string& key, bool isLive)
{
    // Looks only in the given mode's map, so a live key asked for in on-demand mode returns "".
    const auto& titles = isLive ? kLiveTitles : kOnDemandTitles;
    auto title = titles.find(key);
    return title == titles.end() ? "" : title->second;
}
