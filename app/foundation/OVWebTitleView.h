#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/AliveToken.h"
#include "platform/ui/gfx/Font.h"
#include "platform/ui/View.h"

namespace base {
class Timer;
}

// The browser's title: still when it fits, else a ticker scrolling left at 25 points a
// second with copies 50 points apart, so the loop has no seam.
class OVWebTitleView : public ui::View {
public:
    explicit OVWebTitleView(const ui::Rect& frame);
    ~OVWebTitleView() override;

    const std::string& text() const { return m_text; }
    // Only stores the text (no measuring, no redraw).
    void setText(const std::string& text) { m_text = text; }
    const ui::Font& font() const { return m_font; }
    // Only stores the font.
    void setFont(const ui::Font& font) { m_font = font; }
    bool needFlow() const { return m_needFlow; }
    double XOffset() const { return m_xOffset; }
    ui::Size textSize() const { return m_textSize; }
    const std::shared_ptr<base::Timer>& timer() const { return m_timer; }

    // Shows a new title in the frame, scrolling it when it is wider than the frame.
    void resetFrame(const ui::Rect& frame, const std::string& text);
    void startRun();
    void cancelRun();
    // One ticker step.
    void timerAction();

    // Where the copies of the title start in an area of that width.
    std::vector<double> copyPositions(double areaWidth) const;
    void draw(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

    static constexpr double kStepInterval = 0.04;
    static constexpr double kGap = 50;

private:
    std::string m_text;
    ui::Font m_font;
    ui::Rect m_frame;
    bool m_needFlow = false;
    double m_xOffset = 0;
    ui::Size m_textSize;
    std::shared_ptr<base::Timer> m_timer;
    base::AliveToken m_alive;
};
