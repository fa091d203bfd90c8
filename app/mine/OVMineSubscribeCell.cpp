/*
 * Draws the subscriptions row: the inherited menu row at the top, a separator at that row's
 * height, and below it either the signed-out prompt or a strip of account tiles. The constructor
 * builds the separator and the two prompt labels. setSubscribeInfos copies a given list and calls
 * showMySubscribeInfos, which hides the prompt and rebuilds one tile per account with a clear
 * button over each. A tap passes through the button's tag, used as an index into the held list, to
 * the delegate. shortName trims account names for the tiles.
 */
#include "app/mine/OVMineSubscribeCell.h"

#include "app/accounts/OVImgTextView.h"
#include "app/mine/MineStyle.h"
#include "app/model/OVWeMediaInfo.h"
#include "platform/base/Strings.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/gfx/AttributedString.h"

using MineStyle::metric;

namespace {

double promptSize()
{
    // The prompt text is 16 points on a plus-sized screen and 14 otherwise; this size is also each
    // prompt label's height.
    return MineStyle::isPlus() ? 16 : 14;
}

} // namespace

OVMineSubscribeCell::OVMineSubscribeCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : OVMineNormalCell(style, reuseIdentifier)
{
    contentView()->setBackgroundColor(ui::Color::white());
    auto& content = *contentView();
    const double h = promptSize();
    const ui::Font font = ui::Font::system(h);

    separterLineView = std::make_shared<ui::View>();
    separterLineView->setBackgroundColor(MineStyle::hairlineColor());
    content.addSubview(separterLineView);
    separterLineView->makeConstraints([&](ui::ConstraintMaker& make) {
        // The separator starts at the normal row height so it sits just under the inherited menu
        // row, indented from the left.
        make.left.equalTo(content).offset(metric("Mine_normal_left_space"));
        make.top.equalTo(content).offset(metric("Mine_normal_cell_height"));
        make.right.equalTo(content);
        // A thinner line is used on plus-sized screens.
        make.height.equalTo(MineStyle::isPlus() ? 0.3 : 0.5);
    });

    topLabel = std::make_shared<ui::Label>();
    topLabel->setTextAlignment(ui::TextAlignment::Center);
    topLabel->setFont(font);
    topLabel->setTextColor(MineStyle::secondaryText());
    ui::TextAttributes attributes;
    attributes.font = font;
    attributes.color = MineStyle::secondaryText();
    ui::ParagraphStyle paragraph;
    paragraph.alignment = ui::TextAlignment::Center;
    attributes.paragraph = paragraph;
    ui::AttributedString prompt("点击登录", attributes);
    // Recolours part of the prompt, the range {2, 2}, in the accent red; the rest stays grey.
    prompt.setColor(ui::TextRange{2, 2}, MineStyle::accentRed());
    topLabel->setAttributedText(prompt);
    content.addSubview(topLabel);
    topLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        // The two prompt labels stack below the separator, each 200 wide and centred.
        make.top.equalTo(separterLineView->bottomAnchor()).offset(metric("Mine_subscirbe_texttop"));
        make.centerX.equalTo(content);
        make.width.equalTo(200);
        make.height.equalTo(h);
    });

    bottomLabel = std::make_shared<ui::Label>();
    bottomLabel->setTextAlignment(ui::TextAlignment::Center);
    bottomLabel->setFont(font);
    bottomLabel->setTextColor(MineStyle::secondaryText());
    bottomLabel->setText("查看已订阅内容");
    content.addSubview(bottomLabel);
    bottomLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(topLabel->bottomAnchor()).offset(metric("Mine_subscirbe_ttsp"));
        make.centerX.equalTo(content);
        make.width.equalTo(200);
        make.height.equalTo(h);
    });
}

std::string OVMineSubscribeCell::shortName(const std::string& name)
{
    // Length is counted in UTF-16 units. For example, an 8-unit name is cut to its first 6 units,
    // and a 6-unit name is returned whole.
    if (base::utf16Length(name) <= kNameLength)
        return name;
    return base::utf16Substr(name, 0, kNameLength);
}

void OVMineSubscribeCell::setSubscribeInfos(const std::vector<std::shared_ptr<OVWeMediaInfo>>* infos)
{
    // A null pointer leaves the prompt, or any tiles already shown, untouched.
    if (!infos)
        return;
    // The vector is copied, but the account objects it points to are shared with the caller.
    m_subscribeInfos = *infos;
    showMySubscribeInfos();
}

void OVMineSubscribeCell::showMySubscribeInfos()
{
    // The prompt is hidden as soon as any list arrives, so an empty list leaves the area blank.
    topLabel->setHidden(true);
    bottomLabel->setHidden(true);
    // A second list replaces the tiles of the first, so a tile's tag is always its index
    // in the list held.
    for (const auto& tile : subscribeViews)
        tile->removeFromSuperview();
    for (const auto& button : tileButtons)
        button->removeFromSuperview();
    subscribeViews.clear();
    tileButtons.clear();

    auto& content = *contentView();
    const double left = metric("Mine_subscirbe_itlsp");
    const double width = metric("Mine_subscirbe_itwd");
    const double height = metric("Mine_subscirbe_ithg");
    const double step = width + metric("Mine_subscirbe_itbtsp");
    const double top = metric("Mine_subscirbe_ittop");
    // Buttons hold only a weak reference, so they do not keep the cell alive; a tap that arrives
    // after the cell is gone does nothing.
    std::weak_ptr<base::Object> weak = weak_from_this();
    for (size_t i = 0; i < m_subscribeInfos.size(); ++i) {
        const auto& account = m_subscribeInfos[i];
        auto tile = std::make_shared<OVImgTextView>();
        tile->setBackgroundColor(ui::Color::white());
        tile->setFontSize(MineStyle::isPlus() ? 12 : 11);
        tile->setImgWh(metric("Mine_subscirbe_imgwh"));
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        button->setBackgroundColor(ui::Color::clear());
        // The tag is the tile's index, which tapButtonAction maps back to the account.
        button->setTag(static_cast<long>(i));
        button->addTarget(
            [weak](ui::Control& sender) {
                if (auto self = weak.lock())
                    static_cast<OVMineSubscribeCell&>(*self).tapButtonAction(sender);
            },
            ui::ControlEventTouchUpInside);
        content.addSubview(tile);
        // The button goes in after the tile so that it lies above it and receives the taps.
        content.addSubview(button);
        subscribeViews.push_back(tile);
        tileButtons.push_back(button);
        // Tiles are placed left to right. For example, with a left inset of 15, a width of 60 and
        // spacing of 20 the step is 80, so the tile with index 2 starts at x = 175. Nothing here
        // limits the count.
        const double x = left + static_cast<double>(i) * step;
        // Both the tile and its button use this one placement, so the button covers its tile
        // exactly.
        auto place = [&](ui::ConstraintMaker& make) {
            make.top.equalTo(separterLineView->bottomAnchor()).offset(top);
            make.left.equalTo(content).offset(x);
            make.width.equalTo(width);
            make.height.equalTo(height);
        };
        tile->makeConstraints(place);
        button->makeConstraints(place);
        tile->setTitleString(account ? shortName(account->name()) : std::string());
        tile->setImgUrl(account ? account->headPic() : std::string());
    }
}

void OVMineSubscribeCell::tapButtonAction(ui::Control& button)
{
    const long index = button.tag();
    // A tag outside the held list is ignored instead of indexing past its end.
    if (index < 0 || static_cast<size_t>(index) >= m_subscribeInfos.size())
        return;
    // With no live delegate the tap has no effect.
    if (auto delegate = subcriebeCellDelegate.lock())
        delegate->subscribeCell(*this, m_subscribeInfos[static_cast<size_t>(index)]);
}
