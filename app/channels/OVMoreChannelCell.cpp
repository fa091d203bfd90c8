/*
 * Builds one row of the more-channels list. The constructor adds five subviews, each made on first
 * access, and asks for a constraint pass; updateConstraints then sizes them from named layout-size
 * keys. setChInfo binds a channel's name, picture and on-bar state to the row. A touch on the
 * button finds its cell by walking up the superviews, flips the button's selected state and
 * reports the new state to the weak delegate.
 */
#include "app/channels/OVMoreChannelCell.h"

#include "app/cells/FeedCellParts.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/model/OVChannelInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr const char* kMorePlaceholder = "home_pgc_default";

double moreKey(const char* key)
{
    return OrvelLayoutSize::sizeForKey(key);
}

} // namespace

OVMoreChannelCell::OVMoreChannelCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier)
{
    // Tapping the row shows no highlight; only the button acts.
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(ui::Color::white());
    initSubViews();
}

OVMoreChannelCell::~OVMoreChannelCell() = default;

std::shared_ptr<ui::ImageView> OVMoreChannelCell::channelImgView()
{
    if (!m_channelImgView)
        m_channelImgView = std::make_shared<ui::ImageView>();
    return m_channelImgView;
}

std::shared_ptr<ui::ImageView> OVMoreChannelCell::maskImgView()
{
    // Constrained to the picture's frame and added after it, so it draws over the picture.
    if (!m_maskImgView)
        m_maskImgView = std::make_shared<ui::ImageView>(ui::Image::named("channel_more_maskbt"));
    return m_maskImgView;
}

std::shared_ptr<ui::Label> OVMoreChannelCell::titleLabel()
{
    if (!m_titleLabel) {
        m_titleLabel = std::make_shared<ui::Label>();
        m_titleLabel->setFont(ui::Font::system(16));
        m_titleLabel->setTextColor(ui::Color::rgba255(38, 38, 38));
        m_titleLabel->setTextAlignment(ui::TextAlignment::Left);
    }
    return m_titleLabel;
}

std::shared_ptr<ui::Button> OVMoreChannelCell::addButton()
{
    if (!m_addButton) {
        m_addButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        m_addButton->setImage(ui::Image::named("channel_more_add"), ui::ControlStateNormal);
        m_addButton->setImage(ui::Image::named("channel_more_cancle"), ui::ControlStateSelected);
        // The action holds no pointer to the cell. It climbs from the button to the first
        // OVMoreChannelCell and calls addButtonAction there; if no such cell is found, the tap
        // does nothing.
        m_addButton->addTarget(
            [](ui::Control& button) {
                for (ui::View* v = button.superviewPtr(); v; v = v->superviewPtr())
                    if (auto* cell = dynamic_cast<OVMoreChannelCell*>(v)) {
                        cell->addButtonAction();
                        return;
                    }
            },
            ui::ControlEventTouchUpInside);
    }
    return m_addButton;
}

std::shared_ptr<ui::View> OVMoreChannelCell::lineView()
{
    if (!m_lineView) {
        m_lineView = std::make_shared<ui::View>();
        m_lineView->setBackgroundColor(ui::Color::rgba255(238, 238, 238));
    }
    return m_lineView;
}

void OVMoreChannelCell::initSubViews()
{
    auto content = contentView();
    content->addSubview(channelImgView());
    content->addSubview(maskImgView());
    content->addSubview(titleLabel());
    content->addSubview(addButton());
    content->addSubview(lineView());
    // The constraints are made in updateConstraints, after all five subviews are in the hierarchy
    // they refer to.
    setNeedsUpdateConstraints();
}

void OVMoreChannelCell::updateConstraints()
{
    // remakeConstraints replaces a view's earlier constraints, so repeated passes never pile them
    // up.
    ui::TableViewCell::updateConstraints();
    const double space = moreKey("Mine_more_space");
    const double side = moreKey("Mine_more_channel_height");
    const double left = moreKey("Mine_more_left_space");
    const ui::View& row = *this;
    auto content = contentView();
    // The picture is a side×side square inset by space from the row's left and top; the mask
    // covers the same square.
    channelImgView()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(row).offset(space);
        make.top.equalTo(row).offset(space);
        make.width.equalTo(side);
        make.height.equalTo(side);
    });
    auto picture = channelImgView();
    maskImgView()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(picture);
        make.top.equalTo(picture);
        make.width.equalTo(side);
        make.height.equalTo(side);
    });
    auto mask = maskImgView();
    // The title starts left points after the mask, is centred vertically and never narrower than
    // 100.
    titleLabel()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(mask->rightAnchor()).offset(left);
        make.centerY.equalTo(content);
        make.height.equalTo(16);
        make.width.greaterThanOrEqualTo(100);
    });
    addButton()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(row).offset(moreKey("Mine_more_butTop"));
        make.right.equalTo(row).offset(-space);
        make.width.equalTo(moreKey("Mine_more_butWidht"));
        make.height.equalTo(moreKey("Mine_more_butHg"));
    });
    // A hairline along the row's bottom, inset by space at each side.
    lineView()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.height.equalTo(0.5);
        make.left.equalTo(row).offset(space);
        make.right.equalTo(row).offset(-space);
        make.bottom.equalTo(row);
    });
}

void OVMoreChannelCell::setChInfo(const std::shared_ptr<OVChannelInfo>& channel)
{
    // The same pointer returns at once, so a repeated bind does not reload the picture; a changed
    // isOrder on that same object is then not shown.
    if (channel == m_chInfo)
        return;
    m_chInfo = channel;
    titleLabel()->setText(channel ? channel->channelName() : std::string());
    // The placeholder goes in first, so a reused row does not keep the previous channel's picture
    // while the new one loads.
    FeedCellParts::showPlaceholder(*channelImgView(), kMorePlaceholder);
    if (channel)
        FeedCellParts::loadPicture(*channelImgView(), channel->pic(), kMorePlaceholder);
    // Any nonzero isOrder counts as being on the home bar. A null channel leaves the button
    // unselected and the name empty.
    addButton()->setSelected(channel && channel->isOrder() != 0);
}

void OVMoreChannelCell::addButtonAction()
{
    auto button = addButton();
    // The button is flipped before the delegate is told, so the flag passed is the new state: true
    // for an add, false for a cancel. Without a delegate the button stays flipped.
    button->setSelected(!button->isSelected());
    if (auto delegate = moreDelegate.lock())
        delegate->moreChannelCell(*this, button->isSelected());
}
