#pragma once

#include "platform/ui/PageControl.h"

// Page dots that can be laid out as a centred row of round dots of a chosen diameter
// and spacing, their tops on the control's top edge.
class VTPageControl : public ui::PageControl {
public:
    VTPageControl();
    explicit VTPageControl(const ui::Rect& frame);

    bool needCustomDot() const { return m_needCustomDot; }
    void setNeedCustomDot(bool value);
    double diameter() const { return m_diameter; }
    void setDiameter(double value);
    double dotSpace() const { return m_dotSpace; }
    void setDotSpace(double value);

    void layoutSubviews() override;

private:
    bool m_needCustomDot = false;
    double m_diameter = 5;
    double m_dotSpace = 5;
};
