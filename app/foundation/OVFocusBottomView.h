#pragma once

#include <memory>

#include "platform/base/Object.h"
#include "platform/ui/View.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The carousel's bottom bar: a shaded background, a line along the bottom and a badge
// styled by the kind of the item shown (feed item, ad, topic or audio banner), as the
// installed FocusBadge describes it; an item it does not know leaves the badge as it is.
class OVFocusBottomView : public ui::View {
public:
    explicit OVFocusBottomView(const ui::Rect& frame);

    const std::shared_ptr<ui::ImageView>& bgImageView() const { return m_bgImageView; }
    const std::shared_ptr<ui::Label>& typeLabel() const { return m_typeLabel; }
    const std::shared_ptr<ui::View>& lineView() const { return m_lineView; }
    const std::shared_ptr<base::Object>& focusInfo() const { return m_focusInfo; }
    // Keeps the item and styles the badge for it.
    void setFocusInfo(std::shared_ptr<base::Object> info);

    void updateTypeStyle();
    void updateConstraintsForSubviews();

private:
    void setBadgeColor(const ui::Color& color);

    std::shared_ptr<ui::ImageView> m_bgImageView;
    std::shared_ptr<ui::Label> m_typeLabel;
    std::shared_ptr<ui::View> m_lineView;
    std::shared_ptr<base::Object> m_focusInfo;
};
