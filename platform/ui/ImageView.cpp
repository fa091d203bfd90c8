/*
 * Shows one image scaled by the view's content mode, and plays frames from either an explicit list
 * of animation images or an animated image's own frames. Playback is a chain of one-shot timers:
 * scheduleNext arms one for the current frame's delay, and its callback advances m_frame and arms
 * the next. A timer runs only while the view is in a window; didMoveToWindow drops it on leaving
 * and re-arms it on return, while m_animating and m_frame persist. frames() and delayOf pick the
 * frame source, and displayedImage turns m_frame into what draw paints.
 */
#include "platform/ui/ImageView.h"

#include "platform/base/Dispatch.h"
#include "platform/ui/gfx/GraphicsContext.h"

namespace ui {

ImageView::ImageView()
    : ImageView(Rect())
{
}

ImageView::ImageView(const Rect& frame)
    : View(frame)
{
    setUserInteractionEnabled(false);
    setOpaque(false);
}

ImageView::ImageView(std::shared_ptr<Image> image)
    : ImageView(image ? Rect(Point{0, 0}, image->size()) : Rect())
{
    setImage(std::move(image));
}

ImageView::~ImageView()
{
    cancelTimer();
}

// Only a different pointer does anything. sizeChanged is true when either side is null or the
// sizes differ, so relayout is asked for only then.
void ImageView::setImage(std::shared_ptr<Image> image)
{
    if (image == m_image)
        return;
    bool sizeChanged = !m_image || !image || !(m_image->size() == image->size());
    m_image = std::move(image);
    // An explicit animation list outranks the image in frames(), so a new image leaves that list's
    // play state alone; otherwise a still image stops playback and an animated one starts from
    // frame 0.
    if (m_animationImages.empty()) {
        stopAnimating();
        if (m_image && m_image->isAnimated())
            startAnimating();
    }
    if (sizeChanged)
        invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(std::shared_ptr<Image> image)
{
    m_highlightedImage = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    setNeedsDisplay();
}

// Stopping first keeps m_frame and the timer from outliving the frames they pointed into.
void ImageView::setAnimationImages(std::vector<std::shared_ptr<Image>> images)
{
    stopAnimating();
    m_animationImages = std::move(images);
}

// The frame source in order of precedence: the animation list, then the highlighted image if it is
// animated, then the image. nullptr means nothing to play.
const std::vector<std::shared_ptr<Image>>* ImageView::frames() const
{
    if (!m_animationImages.empty())
        return &m_animationImages;
    auto shown = m_highlighted && m_highlightedImage ? m_highlightedImage : m_image;
    if (shown && shown->isAnimated())
        return &shown->frames();
    return nullptr;
}

// The list shares its duration evenly: 2 s over 4 images gives 0.5 s each, and no duration gives
// 1/30 s. An animated image uses its own per-frame delay, falling back to 0.1 s past the end of
// its delays.
double ImageView::delayOf(size_t frame) const
{
    if (!m_animationImages.empty()) {
        double d = m_animationDuration > 0 ? m_animationDuration / m_animationImages.size() : 1.0 / 30;
        return d;
    }
    auto shown = m_highlighted && m_highlightedImage ? m_highlightedImage : m_image;
    if (shown && frame < shown->frameDelays().size())
        return shown->frameDelays()[frame];
    return 0.1;
}

void ImageView::startAnimating()
{
    const auto* f = frames();
    if (!f || f->empty())
        return;
    // A repeated call while already playing keeps the current frame and cycle count.
    if (!m_animating) {
        m_animating = true;
        m_frame = 0;
        m_cycles = 0;
    }
    // Outside a window only the state is set; didMoveToWindow arms the timer later.
    if (window() && !m_timer)
        scheduleNext();
    setNeedsDisplay();
}

void ImageView::stopAnimating()
{
    m_animating = false;
    m_frame = 0;
    cancelTimer();
    setNeedsDisplay();
}

void ImageView::cancelTimer()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

void ImageView::scheduleNext()
{
    cancelTimer();
    // A weak reference, so a pending timer never keeps a removed view alive. The callback
    // re-checks m_animating because stopAnimating may have run meanwhile.
    std::weak_ptr<ImageView> weak = self<ImageView>();
    m_timer = base::Timer::scheduled(delayOf(m_frame), false, [weak](base::Timer&) {
        auto view = weak.lock();
        if (!view || !view->m_animating)
            return;
        // Cleared at once so that, if the view leaves its window before rescheduling,
        // didMoveToWindow sees no timer and can re-arm.
        view->m_timer.reset();
        const auto* f = view->frames();
        if (!f || f->empty()) {
            view->stopAnimating();
            return;
        }
        size_t next = view->m_frame + 1;
        // Wrapping counts one cycle. With 3 frames and repeat count 2, the first wrap leaves
        // m_cycles at 1 and play goes on; the second wrap stops on frame 0.
        if (next >= f->size()) {
            next = 0;
            ++view->m_cycles;
            if (view->m_repeatCount > 0 && view->m_cycles >= view->m_repeatCount) {
                view->stopAnimating();
                return;
            }
        }
        view->m_frame = next;
        view->setNeedsDisplay();
        if (view->window())
            view->scheduleNext();
    });
}

void ImageView::didMoveToWindow()
{
    View::didMoveToWindow();
    // plays only while shown in a window
    if (!window())
        cancelTimer();
    else if (m_animating && !m_timer)
        scheduleNext();
}

// The index is checked against the size because the frame source can change, for example when
// highlighting toggles, while m_frame keeps its old value.
std::shared_ptr<Image> ImageView::displayedImage() const
{
    if (m_animating) {
        const auto* f = frames();
        if (f && m_frame < f->size())
            return (*f)[m_frame];
    }
    if (m_highlighted && m_highlightedImage)
        return m_highlightedImage;
    return m_image;
}

void ImageView::draw(GraphicsContext& ctx, const Rect&)
{
    auto img = displayedImage();
    if (img)
        ctx.drawImage(*img, bounds(), contentMode());
}

Size ImageView::intrinsicContentSize() const
{
    // The first animation image stands in when there is no image. sizeThatFits looks only at
    // m_image.
    auto img = m_image ? m_image : (m_animationImages.empty() ? nullptr : m_animationImages.front());
    if (!img)
        return {-1, -1};
    return img->size();
}

Size ImageView::sizeThatFits(const Size&) const
{
    auto img = m_image;
    return img ? img->size() : Size{0, 0};
}

} // namespace ui
