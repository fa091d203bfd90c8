/*
 * Draws the browser title as still text or, when it is wider than its frame, as a left-scrolling
 * ticker. resetFrame measures the text and picks the mode. startRun's repeating timer calls
 * timerAction, which moves m_xOffset and redraws. draw asks copyPositions where to paint each
 * copy, and the alive token turns a tick after destruction into nothing.
 */
#include "app/foundation/OVWebTitleView.h"

#include <algorithm>
#include <cfloat>

#include "app/foundation/GeneralUtils.h"
#include "platform/base/Dispatch.h"
#include "platform/ui/gfx/GraphicsContext.h"

OVWebTitleView::OVWebTitleView(const ui::Rect& frame)
    : ui::View(frame)
    , m_font(GeneralUtils::getSystemFontWith(18, false))
    , m_frame(frame)
{
    setBackgroundColor(ui::Color::clear());
}

OVWebTitleView::~OVWebTitleView()
{
    cancelRun();
    m_timer.reset();
}

void OVWebTitleView::resetFrame(const ui::Rect& frame, const std::string& text)
{
    m_frame = frame;
    m_font = GeneralUtils::getSystemFontWith(18, false);
    setBackgroundColor(ui::Color::clear());
    m_text = text;
    m_textSize = GeneralUtils::getTextSizeWithFont(m_font, FLT_MAX, 14, m_text);
    if (frame.width() < m_textSize.width) {
        m_needFlow = true;
        // The old timer is invalidated before startRun replaces it.
        cancelRun();
        startRun();
    } else {
        m_needFlow = false;
        setFrame(m_frame);
        setNeedsDisplay();
    }
}

void OVWebTitleView::startRun()
{
    auto alive = m_alive.observer();
    m_timer = base::Timer::scheduled(kStepInterval, true, [this, alive](base::Timer&) {
        if (alive)
            timerAction();
    });
}

void OVWebTitleView::cancelRun()
{
    if (m_timer)
        m_timer->invalidate();
}

void OVWebTitleView::timerAction()
{
    m_xOffset -= 1;
    // Once the first copy has fully left, moving forward by one width plus the gap puts it where
    // the next copy was: width 300 wraps −300 to 50.
    if (m_xOffset + m_textSize.width <= 0)
        m_xOffset += m_textSize.width + kGap;
    setFrame(m_frame);
    setNeedsDisplay();
}

std::vector<double> OVWebTitleView::copyPositions(double areaWidth) const
{
    if (m_text.empty())
        return {};
    if (!m_needFlow)
        return {0};
    std::vector<double> xs;
    const double step = m_textSize.width + kGap;
    // Example: text 300 wide, offset −280 and area 200 give copies at −280 and 70; offset −100
    // gives only −100.
    for (double x = m_xOffset; x <= areaWidth; x += step)
        xs.push_back(x);
    return xs;
}

void OVWebTitleView::draw(ui::GraphicsContext& ctx, const ui::Rect&)
{
    const ui::Rect area = bounds();
    const double y = (area.height() - m_textSize.height) / 2;
    const ui::Color color = ui::Color::white(54.0 / 255);
    ctx.save();
    // copies run on past the edges and are cut there, on one line
    ctx.clipToRect(area);
    for (double x : copyPositions(area.width())) {
        // A scrolling copy's rect is at least its own width plus one point, so Clip mode does not
        // trim it inside its rect; the area clip cuts it at the edges.
        const double width = m_needFlow ? std::max(m_textSize.width + 1, area.width() - x) : area.width();
        const double height = m_needFlow ? area.height() - y : area.height();
        ctx.drawText(m_text, m_font, color, ui::Rect(x, y, width, height), ui::TextAlignment::Left, 1,
                     ui::LineBreakMode::Clip);
    }
    ctx.restore();
}
