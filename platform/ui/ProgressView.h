#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {

class Image;

enum class ProgressViewStyle { Default, Bar };

// A bar filled from the left by a progress between 0 and 1, in colours or pictures.
class ProgressView : public View {
public:
    explicit ProgressView(ProgressViewStyle style = ProgressViewStyle::Default);
    explicit ProgressView(const Rect& frame);
    ~ProgressView() override;

    double progress() const { return m_progress; }
    // Clamped to 0...1; not a number counts as 0.
    void setProgress(double progress, bool animated = false);

    const Color& progressTintColor() const { return m_progressTint; }
    void setProgressTintColor(const Color& color);
    const Color& trackTintColor() const { return m_trackTint; }
    void setTrackTintColor(const Color& color);
    void setProgressImage(std::shared_ptr<Image> image);
    void setTrackImage(std::shared_ptr<Image> image);

    Size sizeThatFits(const Size& size) const override;
    Size intrinsicContentSize() const override;
    void draw(GraphicsContext& ctx, const Rect& rect) override;

private:
    ProgressViewStyle m_style;
    double m_progress = 0;
    Color m_progressTint;
    Color m_trackTint;
    std::shared_ptr<Image> m_progressImage;
    std::shared_ptr<Image> m_trackImage;
};

} // namespace ui
