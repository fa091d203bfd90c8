/*
 * Declares the spinner view, its three styles and the flags that tie its visibility to animation.
 */
#pragma once

#include "platform/ui/View.h"

namespace ui {

// WhiteLarge draws on a 37-point square and the other two on 20 points; only Gray uses a grey
// default colour.
enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

// The spinning wheel of spokes: it turns while animating and (by default) hides when
// stopped.
class ActivityIndicator : public View {
public:
    explicit ActivityIndicator(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);
    ~ActivityIndicator() override;

    ActivityIndicatorStyle style() const { return m_style; }
    void setStyle(ActivityIndicatorStyle style);
    const Color& color() const { return m_color; }
    void setColor(const Color& color);
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }

    Size sizeThatFits(const Size& size) const override;
    Size intrinsicContentSize() const override;
    void draw(GraphicsContext& ctx, const Rect& rect) override;

private:
    double side() const;
    ActivityIndicatorStyle m_style;
    Color m_color;
    bool m_hidesWhenStopped = true;
    // Set only by startAnimating and stopAnimating, each of which returns early when already in
    // that state.
    bool m_animating = false;
};

} // namespace ui
