/*
 * When custom dots are on, lays out every subview of the page control as a round dot of the set
 * diameter in a horizontally centred row after the base layout; each setter asks for a new layout.
 */
#include "app/foundation/VTPageControl.h"

VTPageControl::VTPageControl() = default;

VTPageControl::VTPageControl(const ui::Rect& frame)
    : ui::PageControl(frame)
{
}

void VTPageControl::setNeedCustomDot(bool value)
{
    m_needCustomDot = value;
    setNeedsLayout();
}

void VTPageControl::setDiameter(double value)
{
    m_diameter = value;
    setNeedsLayout();
}

void VTPageControl::setDotSpace(double value)
{
    m_dotSpace = value;
    setNeedsLayout();
}

void VTPageControl::layoutSubviews()
{
    ui::PageControl::layoutSubviews();
    if (!m_needCustomDot)
        return;
    const double d = m_diameter;
    const double s = m_dotSpace;
    const double n = numberOfPages();
    // The row is n·d + (n−1)·s wide: 3 dots, d 4, s 5 on 320 give x = (320 − 27 + 5) / 2 = 149.
    double x = (frame().width() - n * (d + s) + s) / 2;
    for (const auto& dot : subviews()) {
        dot->setCornerRadius(d / 2);
        dot->setMasksToBounds(true);
        dot->setFrame(ui::Rect(x, 0, d, d));
        x += d + s;
    }
}
