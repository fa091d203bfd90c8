#pragma once

#include "platform/ui/Label.h"

// A label whose text sits at the top (0), the middle (1) or the bottom (2) of its bounds.
class TZLabel : public ui::Label {
public:
    enum VerticalAlignment { VerticalAlignmentTop = 0, VerticalAlignmentMiddle = 1, VerticalAlignmentBottom = 2 };

    TZLabel();
    explicit TZLabel(const ui::Rect& frame);

    int verticalAlignment() const { return m_verticalAlignment; }
    void setVerticalAlignment(int alignment);

    ui::Rect textRectForBounds(const ui::Rect& bounds, int numberOfLines) const override;
    void drawTextInRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

private:
    int m_verticalAlignment = VerticalAlignmentMiddle;
};
