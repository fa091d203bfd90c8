/*
 * Shows a list of text lines, one per row, with each row only as tall as its wrapped text. The
 * table is its own data source and delegate, and it reads only rowName from each entry of
 * infosArray. The cell wraps its label between 20-point sides with 10 points above and below, in
 * infoFont. rowHeight measures with that same font, the screen width less 40, and adds 20, so the
 * cell's insets and rowHeight must change together.
 */
#include "app/mine/OVDeviceInfoTableView.h"

#include "app/foundation/GeneralUtils.h"
#include "app/mine/MineStyle.h"
#include "app/mine/OVMineRowObject.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"

#include <limits>

namespace {

constexpr const char* kCellId = "settting_deviceInfo";

} // namespace

OVDeviceInfoCell::OVDeviceInfoCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(ui::Color::white());
    infoLabel = std::make_shared<ui::Label>();
    infoLabel->setTextAlignment(ui::TextAlignment::Left);
    infoLabel->setTextColor(MineStyle::mainText());
    // Zero lines lets the label wrap to as many lines as the text needs.
    infoLabel->setNumberOfLines(0);
    infoLabel->setBackgroundColor(ui::Color::clear());
    infoLabel->setFont(infoFont());
    contentView()->addSubview(infoLabel);
    auto& content = *contentView();
    // The 20-point sides and 10-point top and bottom must match rowHeight's 40 and 20, or the text
    // would be clipped or padded.
    infoLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(content).offset(20);
        make.right.equalTo(content).offset(-20);
        make.top.equalTo(content).offset(10);
        make.bottom.equalTo(content).offset(-10);
    });
}

ui::Font OVDeviceInfoCell::infoFont()
{
    return GeneralUtils::getSystemFontWith(MineStyle::isPlus() ? 14 : 12, false);
}

// Unchanged text skips setText, so a reused cell that already shows the same line is left as it
// is.
void OVDeviceInfoCell::setDevieInfo(const std::string& info)
{
    if (info == m_devieInfo)
        return;
    m_devieInfo = info;
    infoLabel->setText(info);
}

OVDeviceInfoTableView::OVDeviceInfoTableView(const ui::Rect& frame, ui::TableViewStyle style)
    : ui::TableView(frame, style)
{
}

std::shared_ptr<OVDeviceInfoTableView> OVDeviceInfoTableView::initWithFrame(const ui::Rect& frame,
                                                                            ui::TableViewStyle style)
{
    // It is built with new because make_shared cannot reach the private constructor.
    std::shared_ptr<OVDeviceInfoTableView> table(new OVDeviceInfoTableView(frame, style));
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setBackgroundColor(ui::Color::white());
    table->registerClass<OVDeviceInfoCell>(kCellId);
    // The table passes itself as data source and delegate, so the three overrides below answer its
    // own queries.
    table->setDataSource(table);
    table->setDelegate(table);
    return table;
}

int OVDeviceInfoTableView::numberOfRowsInSection(ui::TableView&, int)
{
    return static_cast<int>(infosArray.size());
}

std::shared_ptr<ui::TableViewCell> OVDeviceInfoTableView::cellForRowAtIndexPath(ui::TableView&,
                                                                                const ui::IndexPath& indexPath)
{
    // A new cell is made when dequeueing gives nothing or gives a cell of another type.
    auto cell = std::dynamic_pointer_cast<OVDeviceInfoCell>(dequeueReusableCell(kCellId));
    if (!cell)
        cell = std::make_shared<OVDeviceInfoCell>(ui::TableViewCellStyle::Default, kCellId);
    // at() throws std::out_of_range for a row past the vector's end, and a null entry shows as
    // empty text.
    const auto& row = infosArray.at(static_cast<size_t>(indexPath.row));
    cell->setDevieInfo(row ? row->rowName : std::string());
    return cell;
}

// For example, on a 375-point screen the text wraps at 335, and a text that measures 34 tall gets
// a row of 54.
double OVDeviceInfoTableView::rowHeight(const std::string& text)
{
    const ui::Size size = GeneralUtils::getTextSizeWithFont(OVDeviceInfoCell::infoFont(),
                                                            static_cast<float>(MineStyle::screenWidth() - 40),
                                                            std::numeric_limits<float>::max(), text);
    return size.height + 20;
}

double OVDeviceInfoTableView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    // A null entry is measured as empty text, so its row is about 20 points tall.
    const auto& row = infosArray.at(static_cast<size_t>(indexPath.row));
    return rowHeight(row ? row->rowName : std::string());
}
