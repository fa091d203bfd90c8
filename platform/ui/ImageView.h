#pragma once

#include <memory>
#include <vector>

#include "platform/ui/gfx/Image.h"
#include "platform/ui/View.h"

namespace base {
class Timer;
}

namespace ui {

// Shows an image by its content mode. An animated image (GIF frames) plays on the
// run loop while the view is in a window; startAnimating/stopAnimating control it,
// as they do a list of animation images.
class ImageView : public View {
public:
    ImageView();
    explicit ImageView(const Rect& frame);
    explicit ImageView(std::shared_ptr<Image> image);
    ~ImageView() override;

    const std::shared_ptr<Image>& image() const { return m_image; }
    // An animated image starts playing at once.
    void setImage(std::shared_ptr<Image> image);
    const std::shared_ptr<Image>& highlightedImage() const { return m_highlightedImage; }
    void setHighlightedImage(std::shared_ptr<Image> image);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

    const std::vector<std::shared_ptr<Image>>& animationImages() const { return m_animationImages; }
    void setAnimationImages(std::vector<std::shared_ptr<Image>> images);
    // Seconds for one cycle of the animation images (0: 1/30 s per image).
    double animationDuration() const { return m_animationDuration; }
    void setAnimationDuration(double seconds) { m_animationDuration = seconds; }
    // 0 repeats forever.
    int animationRepeatCount() const { return m_repeatCount; }
    void setAnimationRepeatCount(int count) { m_repeatCount = count; }

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    size_t currentFrameIndex() const { return m_frame; }
    // What is drawn now: the current frame while animating, else the (highlighted) image.
    std::shared_ptr<Image> displayedImage() const;

    void draw(GraphicsContext& ctx, const Rect& rect) override;
    Size intrinsicContentSize() const override;
    Size sizeThatFits(const Size& size) const override;
    void didMoveToWindow() override;

private:
    const std::vector<std::shared_ptr<Image>>* frames() const;
    double delayOf(size_t frame) const;
    void scheduleNext();
    void cancelTimer();
    std::shared_ptr<Image> m_image;
    std::shared_ptr<Image> m_highlightedImage;
    bool m_highlighted = false;
    std::vector<std::shared_ptr<Image>> m_animationImages;
    double m_animationDuration = 0;
    int m_repeatCount = 0;
    bool m_animating = false;
    size_t m_frame = 0;
    int m_cycles = 0;
    std::shared_ptr<base::Timer> m_timer;
};

} // namespace ui
