#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class View;
} // namespace ui

// The row that closes the subscriptions section: one grey full-width "查看全部" button with
// an arrow after the text, under a hairline. The tab adds its own action to the button.
class OVSubAllCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "OVSubAllCellIdentifier";

    OVSubAllCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~OVSubAllCell() override;

    // The button's type size, which is also the height its text is measured within.
    static double titleSize();

    std::shared_ptr<ui::Button> button;
    std::shared_ptr<ui::View> lineViewOne;

private:
    void configSubViewLayout();
};
