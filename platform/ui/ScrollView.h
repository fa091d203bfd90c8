#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

namespace ui {

class ScrollView;
class ScrollPanGestureRecognizer;
class RefreshHeader;
class RefreshFooter;

// What a scroll view tells its delegate; every method is optional.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // After every change of the content offset (drags, deceleration, animations, code).
    virtual void scrollViewDidScroll(ScrollView&) { }
    virtual void scrollViewWillBeginDragging(ScrollView&) { }
    // velocity in points per second (content direction); the target may be changed.
    virtual void scrollViewWillEndDragging(ScrollView&, Point /*velocity*/, Point& /*targetContentOffset*/) { }
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) { }
    virtual void scrollViewWillBeginDecelerating(ScrollView&) { }
    virtual void scrollViewDidEndDecelerating(ScrollView&) { }
    // After an animated setContentOffset or scrollRectToVisible reached its end.
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) { }
    virtual bool scrollViewShouldScrollToTop(ScrollView&) { return true; }
    virtual void scrollViewDidScrollToTop(ScrollView&) { }
};

// Components that follow a scroll view (the refresh header and footer).
class ScrollViewObserver {
public:
    virtual ~ScrollViewObserver() = default;
    virtual void scrollViewContentOffsetDidChange(ScrollView&) { }
    virtual void scrollViewContentSizeDidChange(ScrollView&) { }
    // The drag's state: Began, Changed (not reported), Ended or Cancelled.
    virtual void scrollViewPanStateDidChange(ScrollView&, GestureRecognizerState) { }
};

// A view whose bounds origin is the content offset: content of contentSize scrolled by
// a finger (drag, deceleration, rubber band at the edges, paging), by code (plain or
// animated, with scroll events along the way) and by the status bar (scroll to top).
// Time comes from the run loop's clock, one step per frame while anything moves.
class ScrollView : public View {
public:
    ScrollView();
    explicit ScrollView(const Rect& frame);
    ~ScrollView() override;

    Point contentOffset() const { return bounds().origin; }
    // A plain change stops a running scroll animation; during deceleration the motion
    // follows the new offset. An animated change reports didScroll on every frame and
    // ends with scrollViewDidEndScrollingAnimation. Offsets are not clamped.
    void setContentOffset(Point offset, bool animated = false);
    Size contentSize() const { return m_contentSize; }
    void setContentSize(Size size);
    const EdgeInsets& contentInset() const { return m_contentInset; }
    // The offset is left as it is (components that change the inset move it themselves).
    void setContentInset(const EdgeInsets& inset);

    // The offsets the content rests between.
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;
    // Can a drag move the content along the axis?
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;

    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);
    bool isPagingEnabled() const { return m_pagingEnabled; }
    void setPagingEnabled(bool enabled) { m_pagingEnabled = enabled; }
    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool bounce) { m_alwaysBounceVertical = bounce; }
    bool alwaysBounceHorizontal() const { return m_alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool bounce) { m_alwaysBounceHorizontal = bounce; }
    bool showsVerticalScrollIndicator() const { return m_showsVertical; }
    void setShowsVerticalScrollIndicator(bool shows);
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontal; }
    void setShowsHorizontalScrollIndicator(bool shows);
    bool scrollsToTop() const { return m_scrollsToTop; }
    void setScrollsToTop(bool scrolls) { m_scrollsToTop = scrolls; }
    // Fraction of velocity kept per millisecond while decelerating.
    double decelerationRate() const { return m_decelerationRate; }
    void setDecelerationRate(double rate);
    static constexpr double kDecelerationRateNormal = 0.998;
    static constexpr double kDecelerationRateFast = 0.99;

    // A finger is on the content / the content follows a finger / it moves on its own.
    bool isTracking() const { return m_tracking; }
    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }
    bool isScrollAnimating() const { return m_animating; }
    // True while the end of a drag is being handled (the content is about to settle).
    bool isEndingDrag() const { return m_endingDrag; }

    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<ScrollViewDelegate> delegate() const { return m_delegate.lock(); }

    std::shared_ptr<ScrollPanGestureRecognizer> panGestureRecognizer() const { return m_pan; }

    // Scrolls the least amount that shows the rectangle (content coordinates).
    void scrollRectToVisible(const Rect& rect, bool animated);
    // What a tap on the status bar does: asks the delegate, then goes to the top.
    bool scrollToTop();
    // Finds the one visible scroll view under root that scrolls to top and scrolls it;
    // nothing happens when there are none or several (as on the phone).
    static bool handleStatusBarTap(View& root);
    // Stops any deceleration or animation where it is.
    void stopScrolling();
    void flashScrollIndicators();

    // Pull-to-refresh header and load-more footer slots: installing shows the component,
    // null removes it.
    void setRefreshHeader(const std::shared_ptr<RefreshHeader>& header);
    std::shared_ptr<RefreshHeader> refreshHeader() const { return m_refreshHeader; }
    void setRefreshFooter(const std::shared_ptr<RefreshFooter>& footer);
    std::shared_ptr<RefreshFooter> refreshFooter() const { return m_refreshFooter; }

    void addScrollObserver(ScrollViewObserver* observer);
    void removeScrollObserver(ScrollViewObserver* observer);

    void layoutSubviews() override;

    // Seconds between animation frames.
    static constexpr double kFrameInterval = 1.0 / 60;
    // Length of an animated setContentOffset.
    static constexpr double kAnimationDuration = 0.3;

    // --- driven by the pan recogniser ---------------------------------------------------
    // A finger landed: stops motion; true when the scroll view was moving.
    bool touchDown();
    void touchUpWithoutDrag();
    void panBegan();
    void panChanged(Point translation);
    void panEnded(Point velocity, bool cancelled);

protected:
    // Called after the offset changed, before the delegate hears of it.
    virtual void contentOffsetDidChange() { }
    virtual void contentSizeDidChange() { }
    // Size of a page when paging (the bounds' size by default).
    virtual Size pageSize() const { return bounds().size; }

private:
    struct Axis {
        enum Kind { None, Decay, Spring, Ease } kind = None;
        double t0 = 0;
        double from = 0;
        double target = 0; // Decay target, Spring rest, Ease end
        double k = 0; // Decay rate per second
        double v0 = 0; // Spring initial velocity
        double duration = 0;
        bool bounce = false; // Decay that crosses `edge` and springs back to it
        double edge = 0;
        double tCross = 0;
        bool done = true;
    };

    void init();
    void applyOffset(Point offset);
    void notifyScroll();
    double rubberBand(double raw, double min, double max, double dimension) const;
    double unRubberBand(double shown, double min, double max, double dimension) const;
    void startDecay(Axis& axis, double position, double velocity, double target, bool natural, double min, double max,
                    double now);
    void startSpring(Axis& axis, double position, double velocity, double rest, double now);
    // Position at a time (and its velocity); marks the axis done at rest.
    static double evaluate(Axis& axis, double now, double* velocity);
    void startTicking();
    void stopTicking();
    void tick();
    void finishMotion();
    void updateIndicators();
    void showIndicators();
    void hideIndicatorsLater();
    void keepIndicatorsOnTop();
    Point clampedOffset(Point p) const;
    void retargetBounce();

    Size m_contentSize;
    EdgeInsets m_contentInset;
    bool m_scrollEnabled = true;
    bool m_pagingEnabled = false;
    bool m_bounces = true;
    bool m_alwaysBounceVertical = false;
    bool m_alwaysBounceHorizontal = false;
    bool m_showsVertical = true;
    bool m_showsHorizontal = true;
    bool m_scrollsToTop = true;
    double m_decelerationRate = kDecelerationRateNormal;

    bool m_tracking = false;
    bool m_dragging = false;
    bool m_decelerating = false;
    bool m_animating = false;
    bool m_endingDrag = false;
    bool m_scrollingToTop = false;
    bool m_indicatorsShown = false;
    // bumped whenever a motion starts or stops, so callbacks can tell they were overtaken
    uint64_t m_generation = 0;
    Point m_dragRaw; // where the finger put the content, before the rubber band
    Point m_lastTranslation;
    Point m_dragStartOffset;
    bool m_dragAxisX = false;
    bool m_dragAxisY = false;

    Axis m_ax;
    Axis m_ay;
    uint64_t m_tickTimer = 0;
    uint64_t m_indicatorTimer = 0;

    std::weak_ptr<ScrollViewDelegate> m_delegate;
    std::shared_ptr<ScrollPanGestureRecognizer> m_pan;
    std::shared_ptr<View> m_verticalIndicator;
    std::shared_ptr<View> m_horizontalIndicator;
    std::shared_ptr<RefreshHeader> m_refreshHeader;
    std::shared_ptr<RefreshFooter> m_refreshFooter;
    std::vector<ScrollViewObserver*> m_observers;
};

} // namespace ui
