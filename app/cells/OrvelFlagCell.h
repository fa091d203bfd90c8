#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
}

// The marker a mixed channel shows where the previous refresh ended: a light grey bar
// as wide as the portrait screen with the blue text "上次看到这里，点击刷新" and a thin
// line along its bottom. The list page adds its refresh action to cellButton.
class OrvelFlagCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "OrvelFlagCellIdentifier";
    static constexpr const char* kTitle = "上次看到这里，点击刷新";

    OrvelFlagCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~OrvelFlagCell() override;

    std::shared_ptr<ui::Button> cellButton;
    std::shared_ptr<ui::View> bottomLineView;
};
