#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/ui/Control.h"

namespace ui {
class Button;
class View;
} // namespace ui

// One quick-share platform: the word it is known by, its button's picture (the pressed
// picture is the name with "High" after it) and the index the share panel takes:
// 0 Sina Weibo, 1 WeChat chat, 2 WeChat moments, 3 QQ.
class OVVodSharObject : public base::Object {
public:
    OVVodSharObject(std::string title, std::string iconName, unsigned long platForm);

    std::string title;
    std::string iconName;
    unsigned long platForm = 0;

    // The platforms of the quick-share rows, in button order: WeChat and moments when
    // WeChat is installed, Sina Weibo always, QQ when QQ is installed (as the sharing
    // client answers now).
    static std::vector<std::shared_ptr<OVVodSharObject>> quickShareItems();

    // One button per item, added to the row: tag = position, the item's picture (and its
    // pressed picture when asked), the action on touch-up, `first` + `step` × position from
    // the row's left, square of `side`, centred vertically.
    static std::vector<std::shared_ptr<ui::Button>> addButtons(
        ui::View& row, const std::vector<std::shared_ptr<OVVodSharObject>>& items, bool pressedImage, double first,
        double step, double side, const ui::Control::Action& action);
};
