/*
 * Runs an endless carousel over three image views that sit at slots 0, 1 and 2 of a scroll view
 * three pages wide, the strip normally resting on the middle page. When a finger or the timer
 * moves the offset to an outer page, scrollViewDidScroll shifts the current index, renumbers each
 * view's slot, copies or loads the picture for the new outer slot and puts the strip back on the
 * middle page without animation. reloadImages asks the data source for the count and fills the
 * slots. The timer and the tap recognisers reach the carousel only while its alive token holds.
 */
#include "app/foundation/VTDisplayer.h"

#include "app/foundation/ImageViewDisplayer.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/VTDisplayerDataSource.h"
#include "app/foundation/VTDisplayerDelegate.h"
#include "app/foundation/VTPageControl.h"
#include "platform/base/Dispatch.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"

// The scroll view holds its delegate weakly; the carousel owns this relay so the
// scroll view can report to it from the moment it is made.
class VTDisplayer::ScrollRelay : public ui::ScrollViewDelegate {
public:
    explicit ScrollRelay(VTDisplayer& owner)
        : m_owner(owner)
    {
    }
    void scrollViewDidScroll(ui::ScrollView& s) override { m_owner.scrollViewDidScroll(s); }
    void scrollViewWillBeginDragging(ui::ScrollView& s) override { m_owner.scrollViewWillBeginDragging(s); }
    void scrollViewDidEndDragging(ui::ScrollView& s, bool decelerate) override
    {
        m_owner.scrollViewDidEndDragging(s, decelerate);
    }

private:
    // A plain reference: the carousel owns this relay through m_scrollRelay.
    VTDisplayer& m_owner;
};

VTDisplayer::VTDisplayer(const ui::Rect& frame)
    : ui::View(frame)
{
    // The strip starts pagerOffset shorter than the bounds; applySize with resizeStrip false keeps
    // that height.
    const double pagerOffset = OrvelLayoutSize::sizeForKey("Pager_offset");
    auto strip = displayer();
    ui::Rect b = bounds();
    strip->setFrame(ui::Rect(b.x(), b.y(), b.width(), b.height() - pagerOffset));
    loadAllImageViews();
    m_timeInterval = 5;
    applySize(b.size, false);
}

VTDisplayer::~VTDisplayer()
{
    stopAutoMode();
}

std::shared_ptr<ui::ScrollView> VTDisplayer::displayer()
{
    // Built on first use, so the constructor, the layout steps and loadAllImageViews share one
    // strip; the relay exists before it is set as delegate.
    if (!m_displayer) {
        m_displayer = std::make_shared<ui::ScrollView>();
        m_displayer->setBackgroundColor(ui::Color::white(238.0 / 255));
        m_displayer->setOpaque(true);
        m_displayer->setShowsHorizontalScrollIndicator(false);
        m_displayer->setPagingEnabled(true);
        m_scrollRelay = std::make_shared<ScrollRelay>(*this);
        m_displayer->setDelegate(m_scrollRelay);
        m_displayer->setScrollsToTop(false);
        addSubview(m_displayer);
    }
    return m_displayer;
}

void VTDisplayer::loadAllImageViews()
{
    // Runs once: a later call finds the three views in place and adds none.
    if (!m_imageList.empty())
        return;
    const double pagerOffset = OrvelLayoutSize::sizeForKey("Pager_offset");
    ui::Rect b = bounds();
    auto alive = m_alive.observer();
    for (int slot = 0; slot < 3; ++slot) {
        auto view = std::make_shared<ui::ImageView>();
        view->setUserInteractionEnabled(true);
        // The recogniser captures the alive observer, so a tap after the carousel is gone does
        // nothing.
        auto tap = std::make_shared<ui::TapGestureRecognizer>([this, alive](ui::GestureRecognizer& r) {
            if (alive)
                imageTapAction(r);
        });
        view->addGestureRecognizer(tap);
        // Slots start as 0, 1, 2 but autoLoadNextImage renumbers them, so a view's place in
        // m_imageList says nothing of its slot.
        ImageViewDisplayer::setImgIndex(*view, slot);
        view->setFrame(ui::Rect(b.x(), b.y(), b.width(), b.height() - pagerOffset));
        displayer()->addSubview(view);
        m_imageList.push_back(view);
    }
}

void VTDisplayer::setFrame(const ui::Rect& frame)
{
    ui::View::setFrame(frame);
    applySize(frame.size, true);
}

void VTDisplayer::layoutSubviews()
{
    ui::View::layoutSubviews();
    // a size given by constraints or by the superview's resizing
    if (bounds().size != m_laidOutSize)
        applySize(bounds().size, true);
}

void VTDisplayer::applySize(ui::Size size, bool resizeStrip)
{
    // Recorded so layoutSubviews reapplies only when the size changes.
    m_laidOutSize = size;
    auto strip = displayer();
    if (resizeStrip)
        strip->setFrame(ui::Rect(0, 0, size.width, size.height));
    // no height: the strip only scrolls sideways
    strip->setContentSize(ui::Size{3 * size.width, 0});
    // Content three widths wide with the offset on the middle page: width 320 gives content 960
    // and offset 320.
    strip->setContentOffset(ui::Point{size.width, 0});
    updateFrameForImageViews();
}

int64_t VTDisplayer::autoCorrection(int64_t index) const
{
    // Wraps one step past either end: with 5 items, 5 becomes 0 and -1 becomes 4.
    if (index >= m_imageCount)
        index = 0;
    if (index < 0)
        index = m_imageCount - 1;
    return index;
}

std::shared_ptr<ui::ImageView> VTDisplayer::queryImageWithIndex(int slot) const
{
    for (const auto& view : m_imageList) {
        if (ImageViewDisplayer::imgIndex(*view) == slot)
            return view;
    }
    return nullptr;
}

void VTDisplayer::updateFrameForImageViews()
{
    const double pagerOffset = OrvelLayoutSize::sizeForKey("Pager_offset");
    ui::Rect b = bounds();
    for (const auto& view : m_imageList) {
        // A view without a slot number is placed as slot 0; slot 2 sits at x = 2 × width.
        int slot = ImageViewDisplayer::imgIndex(*view).value_or(0);
        view->setFrame(ui::Rect(b.width() * slot, b.y(), b.width(), b.height() - pagerOffset));
    }
}

void VTDisplayer::visualDeception()
{
    auto strip = displayer();
    // Jumps back to the middle page without animation, then moves each view to its renumbered
    // slot, so the picture just paged to sits in the middle again.
    strip->setContentOffset(ui::Point{strip->frame().width(), 0}, false);
    updateFrameForImageViews();
}

void VTDisplayer::loadImage(int slot, int64_t index)
{
    auto source = dataSource();
    auto view = queryImageWithIndex(slot);
    // Does nothing when the data source is gone or no view holds the slot.
    if (!source || !view)
        return;
    // the data source may do what it likes with its copy of the reference
    std::shared_ptr<ui::ImageView> offered = view;
    source->displayerLoadImage(*this, offered, index);
}

void VTDisplayer::reloadImages()
{
    auto keep = weak_from_this().lock();
    // Stops the timer so no page turn runs while the views are cleared and refilled.
    stopAutoMode();
    visualDeception();
    for (const auto& view : m_imageList) {
        view->setImage(nullptr);
        view->setNeedsLayout();
    }
    auto source = dataSource();
    // a data source that is gone counts as no items
    m_imageCount = source ? std::max<int64_t>(0, source->numberOfImagesInDisplayer(*this)) : 0;
    // A single item cannot scroll and hides the dots; with no items scrollViewDidScroll turns no
    // pages since it needs two.
    displayer()->setScrollEnabled(m_imageCount != 1);
    auto dots = pageControl();
    dots->setNumberOfPages(int(m_imageCount));
    dots->setHidden(m_imageCount == 1);
    dots->setCurrentPage(0);
    m_currentIndex = 0;
    if (m_imageCount == 0) {
        // nothing to show: no item index that the owner's list does not hold
        return;
    }
    // One item fills only the middle slot; with more the left slot gets the last item and the
    // right slot item 1, so 4 items load 3, 0, 1.
    if (m_imageCount == 1) {
        loadImage(1, 0);
    } else {
        loadImage(0, m_imageCount - 1);
        loadImage(1, 0);
        loadImage(2, 1);
    }
    displayImageDidChanged();
    // Starts no timer under 2 items.
    startAutoMode();
}

void VTDisplayer::autoLoadNextImage(bool forward)
{
    const int64_t step = forward ? 1 : -1;
    // Forward with 4 items from index 0: the current index becomes 1 and target 2, the item the
    // new right slot loads after the views are renumbered.
    m_currentIndex = autoCorrection(m_currentIndex + step);
    pageControl()->setCurrentPage(int(m_currentIndex));
    const int64_t target = autoCorrection(m_currentIndex + step);
    for (const auto& view : m_imageList) {
        if (forward)
            ImageViewDisplayer::reduceImageIndex(*view);
        else
            ImageViewDisplayer::increaseImageIndex(*view);
    }
    autoCopyLeftImage(forward);
    displayImageDidChanged();
    visualDeception();
    // with 3 items the recycled view already shows the right picture, with 2 it was copied
    if (m_imageCount > 3)
        loadImage(forward ? 2 : 0, target);
}

void VTDisplayer::autoCopyLeftImage(bool forward)
{
    // With two items the outer slots both show the other item, so the picture is copied into the
    // new outer slot instead of loaded.
    if (m_imageCount != 2)
        return;
    auto left = queryImageWithIndex(0);
    auto right = queryImageWithIndex(2);
    if (!left || !right)
        return;
    if (forward)
        right->setImage(left->image());
    else
        left->setImage(right->image());
}

void VTDisplayer::displayImageDidChanged()
{
    // Reports only when a view holds the middle slot and a delegate was present when it was set.
    if (!queryImageWithIndex(1) || !m_displayerFlags.didDisplayImage)
        return;
    if (auto d = delegate())
        d->displayerDidDisplayImageWithIndex(*this, m_currentIndex);
}

void VTDisplayer::imageTapAction(ui::GestureRecognizer& recognizer)
{
    // Acts only on a finished tap with a delegate and at least one item, and reports the current
    // index, not the tapped view's slot.
    if (recognizer.state() != ui::GestureRecognizerState::Ended || !m_displayerFlags.didSelectedImage
        || m_imageCount == 0)
        return;
    if (auto d = delegate())
        d->displayerDidSelectedImageAtIndex(*this, m_currentIndex);
}

void VTDisplayer::setDelegate(std::weak_ptr<VTDisplayerDelegate> delegate)
{
    m_delegate = std::move(delegate);
    // optional methods not overridden do nothing, so a present delegate answers both
    const bool present = !m_delegate.expired();
    m_displayerFlags.didDisplayImage = present;
    m_displayerFlags.didSelectedImage = present;
}

void VTDisplayer::setNeedCustomDot(bool value)
{
    m_needCustomDot = value;
    pageControl()->setNeedCustomDot(value);
}

void VTDisplayer::setDotSpace(double value)
{
    m_dotSpace = value;
    pageControl()->setDotSpace(value);
}

std::shared_ptr<VTPageControl> VTDisplayer::pageControl()
{
    if (!m_pageControl) {
        m_pageControl = std::make_shared<VTPageControl>(ui::Rect(0, 140, 320, 0));
        // 4-point dots, solid white for the current page and 60% white for the others.
        m_pageControl->setDiameter(4);
        m_pageControl->setCurrentPageIndicatorTintColor(ui::Color::white());
        m_pageControl->setPageIndicatorTintColor(ui::Color::white(1.0, 0.6));
    }
    return m_pageControl;
}

std::shared_ptr<base::Timer> VTDisplayer::autoTimer()
{
    if (!m_autoTimer) {
        // The callback holds the alive observer instead of the carousel; the interval is read only
        // when the timer is made, so setTimeInterval takes effect at the next start.
        auto alive = m_alive.observer();
        // the main run loop runs its timers while the list around the carousel scrolls
        m_autoTimer = base::Timer::scheduled(m_timeInterval, true, [this, alive](base::Timer&) {
            if (alive)
                switchImageView();
        });
    }
    return m_autoTimer;
}

bool VTDisplayer::isAutoRunning() const
{
    return m_autoTimer && m_autoTimer->isValid();
}

void VTDisplayer::startAutoMode()
{
    // Clears any old timer first, so repeated starts never leave two timers running.
    stopAutoMode();
    if (m_imageCount < 2)
        return;
    autoTimer();
}

void VTDisplayer::stopAutoMode()
{
    if (m_autoTimer && m_autoTimer->isValid())
        m_autoTimer->invalidate();
    // Drops the pointer too, so the next autoTimer call builds a fresh timer.
    m_autoTimer.reset();
}

void VTDisplayer::switchImageView()
{
    auto strip = displayer();
    // Animates toward the right page; the turn itself happens in scrollViewDidScroll once the
    // offset reaches two widths.
    strip->setContentOffset(ui::Point{2 * strip->frame().width(), 0}, true);
}

void VTDisplayer::scrollViewWillBeginDragging(ui::ScrollView&)
{
    // A finger's drag stops the timer, and its end restarts it with a full interval.
    stopAutoMode();
}

void VTDisplayer::scrollViewDidEndDragging(ui::ScrollView&, bool)
{
    startAutoMode();
}

void VTDisplayer::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    const double width = scrollView.frame().width();
    // an unsized strip has no pages to turn
    if (m_imageCount < 2 || width <= 0)
        return;
    const double x = scrollView.contentOffset().x;
    // Turns only at the outer edges: with width 320, x 640 or more goes forward and x 0 or less
    // goes back.
    if (x >= 2 * width)
        autoLoadNextImage(true);
    else if (x <= 0)
        autoLoadNextImage(false);
}
