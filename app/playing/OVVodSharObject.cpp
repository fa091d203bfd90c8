/*
 * Describes share targets by title, icon name and platform number, and lays them out as a row of
 * icon buttons. quickShareItems builds the targets in a fixed order, adding WeChat and friend
 * circle only when that client is installed and QQ only when it is, Weibo always; addButtons then
 * makes one button per item, all sending taps to one shared action.
 */
#include "app/playing/OVVodSharObject.h"

#include "platform/services/SharingClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"

OVVodSharObject::OVVodSharObject(std::string title_, std::string iconName_, unsigned long platForm_)
    : title(std::move(title_))
    , iconName(std::move(iconName_))
    , platForm(platForm_)
{
}

std::vector<std::shared_ptr<OVVodSharObject>> OVVodSharObject::quickShareItems()
{
    const services::SharingClient& client = services::SharingClient::shared();
    std::vector<std::shared_ptr<OVVodSharObject>> items;
    // At most four items: WeChat, friend circle, Weibo and QQ.
    items.reserve(4);
    if (client.isClientInstalled(services::platform::Wechat)) {
        items.push_back(std::make_shared<OVVodSharObject>("weichat", "player_share_wechat", 1));
        items.push_back(std::make_shared<OVVodSharObject>("firendcircle", "player_share_friend", 2));
    }
    items.push_back(std::make_shared<OVVodSharObject>("weibo", "player_share_weibo", 0));
    if (client.isClientInstalled(services::platform::QQ))
        items.push_back(std::make_shared<OVVodSharObject>("qq", "player_share_qq", 3));
    return items;
}

std::vector<std::shared_ptr<ui::Button>> OVVodSharObject::addButtons(
    ui::View& row, const std::vector<std::shared_ptr<OVVodSharObject>>& items, bool pressedImage, double first,
    double step, double side, const ui::Control::Action& action)
{
    std::vector<std::shared_ptr<ui::Button>> buttons;
    for (size_t i = 0; i < items.size(); ++i) {
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        // The tag is the item's position in the list, not its platform number, so the shared
        // action can tell which item was tapped.
        button->setTag(static_cast<long>(i));
        button->setImage(ui::Image::named(items[i]->iconName), ui::ControlStateNormal);
        if (pressedImage)
            button->setImage(ui::Image::named(items[i]->iconName + "High"), ui::ControlStateHighlighted);
        button->addTarget(action, ui::ControlEventTouchUpInside);
        row.addSubview(button);
        button->makeConstraints([&](ui::ConstraintMaker& make) {
            // Buttons are side-by-side squares, vertically centred; with first 10 and step 60 the
            // third button's left edge sits at 130.
            make.left.equalTo(row).offset(first + step * static_cast<double>(i));
            make.centerY.equalTo(row);
            make.width.equalTo(side);
            make.height.equalTo(side);
        });
        buttons.push_back(button);
    }
    return buttons;
}
