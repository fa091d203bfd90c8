/*
 * Builds a subscription tile in a collection view. The constructor builds it once from a lazily
 * created picture-and-name view and a toggle button. setWeMediaInfo sets the toggle's state on
 * every call but rebinds the name and picture only for a different account object. A tap on the
 * toggle reaches subscribeAction, which hands the held account to the delegate.
 */
#include "app/mine/OVMineSubscribeCollectCell.h"

#include "app/accounts/OVImgTextView.h"
#include "app/mine/MineStyle.h"
#include "app/model/OVWeMediaInfo.h"
#include "platform/base/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/gfx/Image.h"

using MineStyle::metric;

namespace {

// A longer name is cut to its first six characters, without an ellipsis.
constexpr size_t kNameLength = 6;

} // namespace

// The default constructor forwards an empty frame to the frame constructor, so both paths build
// the same views.
OVMineSubscribeCollectCell::OVMineSubscribeCollectCell()
    : OVMineSubscribeCollectCell(ui::Rect())
{
}

OVMineSubscribeCollectCell::OVMineSubscribeCollectCell(const ui::Rect& frame)
    : ui::CollectionViewCell(frame)
{
    setBackgroundColor(ui::Color::white());
    build();
}

OVMineSubscribeCollectCell::~OVMineSubscribeCollectCell()
{
    if (m_subscribeButton)
        m_subscribeButton->removeAllTargets();
}

std::shared_ptr<OVImgTextView> OVMineSubscribeCollectCell::imgTextView()
{
    // The view is created on first use, and later calls return that same view, so the repeated
    // calls in build all address one object.
    if (!m_imgTextView) {
        m_imgTextView = std::make_shared<OVImgTextView>();
        m_imgTextView->setImgWh(metric("Mine_subscirbe_imgwh"));
        m_imgTextView->setFontSize(MineStyle::isPlus() ? 12 : 11);
        m_imgTextView->setBackgroundColor(ui::Color::clear());
    }
    return m_imgTextView;
}

std::shared_ptr<ui::Button> OVMineSubscribeCollectCell::subscribeButton()
{
    if (!m_subscribeButton) {
        m_subscribeButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        m_subscribeButton->setImage(ui::Image::named("sub_icon"), ui::ControlStateNormal);
        // The selected-state image shows while setWeMediaInfo marks the account as followed.
        m_subscribeButton->setImage(ui::Image::named("has_sub_icon"), ui::ControlStateSelected);
        // made while the cell is being built, before it can be held weakly; the cell
        // takes the action away again when it goes
        m_subscribeButton->addTarget([this](ui::Control&) { subscribeAction(); }, ui::ControlEventTouchUpInside);
    }
    return m_subscribeButton;
}

void OVMineSubscribeCollectCell::build()
{
    auto content = contentView();
    content->addSubview(imgTextView());
    content->addSubview(subscribeButton());
    const ui::View& tile = *content;
    const double tileHeight = metric("Mine_subscirbe_ithg");
    // The picture and name fill the top of the tile down to the tile height; the toggle is centred
    // on the bottom edge.
    imgTextView()->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(tile);
        make.top.equalTo(tile);
        make.right.equalTo(tile);
        make.height.equalTo(tileHeight);
    });
    const double buttonWidth = metric("Sub_button_width");
    const double buttonHeight = metric("Sub_button_height");
    subscribeButton()->makeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(tile);
        make.bottom.equalTo(tile);
        make.width.equalTo(buttonWidth);
        make.height.equalTo(buttonHeight);
    });
}

void OVMineSubscribeCollectCell::setWeMediaInfo(const std::shared_ptr<OVWeMediaInfo>& info)
{
    // The toggle follows the account every time: after a change the same account comes
    // back to the same tile, and its flag has flipped.
    subscribeButton()->setSelected(info && info->followed() == 1);
    if (info == m_weMediaInfo)
        return;
    m_weMediaInfo = info;
    const std::string name = info ? info->name() : std::string();
    // The cut is measured in UTF-16 units, the same as the strip's shortName.
    imgTextView()->setTitleString(base::utf16Length(name) > kNameLength ? base::utf16Substr(name, 0, kNameLength)
                                                                        : name);
    imgTextView()->setImgUrl(info ? info->headPic() : std::string());
}

void OVMineSubscribeCollectCell::subscribeAction()
{
    // The delegate receives the held account, which is null if none has been bound yet.
    if (auto delegate = subscribeDelegate.lock())
        delegate->mineSubscribeCollectCell(*this, m_weMediaInfo);
}
