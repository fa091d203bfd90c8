#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Label;
}

// The header of one section of the topic list: a short red bar, the section's title and a
// thin line along the bottom. The list sets the title's text.
class OVTopicTableSectionView : public ui::View {
public:
    static constexpr double kIconHeight = 18;
    static constexpr double kTitleFontSize = 15;

    explicit OVTopicTableSectionView(const ui::Rect& frame);
    ~OVTopicTableSectionView() override;

    std::shared_ptr<ui::View> iconView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::View> lineView;
};
