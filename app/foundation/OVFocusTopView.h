#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class ImageView;
}
class TZLabel;

// The carousel's top bar: a shaded background and the shown item's title on two lines.
class OVFocusTopView : public ui::View {
public:
    explicit OVFocusTopView(const ui::Rect& frame);

    const std::shared_ptr<ui::ImageView>& bgImageView() const { return m_bgImageView; }
    const std::shared_ptr<TZLabel>& titleLabel() const { return m_titleLabel; }
    const std::string& text() const { return m_text; }
    // Shows the text in the title label.
    void setText(const std::string& text);

    void updateConstraintsForSubviews();

private:
    std::shared_ptr<ui::ImageView> m_bgImageView;
    std::shared_ptr<TZLabel> m_titleLabel;
    std::string m_text;
};
