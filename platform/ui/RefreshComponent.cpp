/*
 * Base view for refresh components installed in a ScrollView. setUp() runs prepare() and then the
 * Idle state exactly once, either from make() or on the first move to a superview. Moving under a
 * ScrollView registers the component as a scroll observer and places it; moving away unregisters
 * it. Because m_scrollView is a raw pointer, every unregister first checks the weak reference.
 * Each state change requests layout, and layout ends in the placeSubviews hook. beginRefreshing
 * parks the state in WillRefresh while there is no window, and didMoveToWindow turns that into
 * Refreshing.
 */
#include "platform/ui/RefreshComponent.h"

#include "platform/base/Dispatch.h"
#include "platform/ui/Window.h"

namespace ui {

RefreshComponent::RefreshComponent()
{
    setBackgroundColor(Color::clear());
}

RefreshComponent::~RefreshComponent()
{
    // The scroll view may have been destroyed first; the weak reference tells whether the raw
    // pointer can still be used.
    if (m_scrollView && !m_scrollViewRef.expired())
        m_scrollView->removeScrollObserver(this);
}

void RefreshComponent::setUp()
{
    if (m_setUp)
        return;
    m_setUp = true;
    prepare();
    setState(RefreshState::Idle);
}

void RefreshComponent::prepare() { }

void RefreshComponent::placeSubviews() { }

void RefreshComponent::setState(RefreshState state)
{
    m_state = state;
    setNeedsLayout();
}

void RefreshComponent::setHeight(double h)
{
    // Written as !(h >= 0) so that NaN, like -5, becomes 0.
    if (!(h >= 0))
        h = 0;
    double old = height();
    if (old == h)
        return;
    Rect f = frame();
    f.size.height = h;
    setFrame(f);
    // The old height is passed so subclasses can adjust for the difference before the component is
    // placed again.
    heightDidChange(old);
    if (m_scrollView)
        placeInScrollView();
}

void RefreshComponent::setRefreshingTarget(const std::shared_ptr<base::Object>& target,
                                           std::function<void(base::Object&)> action)
{
    m_target = target;
    m_hasTarget = target != nullptr;
    m_targetAction = std::move(action);
}

void RefreshComponent::executeRefreshingCallback()
{
    // Copied at call time and run later on the main queue, so the target is looked up only then
    // and skipped if it is gone.
    auto action = m_action;
    auto targetAction = m_targetAction;
    bool hasTarget = m_hasTarget;
    std::weak_ptr<base::Object> target = m_target;
    base::dispatch::main([action, targetAction, hasTarget, target]() {
        if (action)
            action();
        if (hasTarget && targetAction) {
            if (auto t = target.lock())
                targetAction(*t);
        }
    });
}

void RefreshComponent::beginRefreshing()
{
    if (window())
        setState(RefreshState::Refreshing);
    else if (m_state != RefreshState::Refreshing)
        setState(RefreshState::WillRefresh);
}

void RefreshComponent::endRefreshing()
{
    setState(RefreshState::Idle);
}

void RefreshComponent::layoutSubviews()
{
    View::layoutSubviews();
    placeSubviews();
}

void RefreshComponent::willMoveToSuperview(View* newSuperview)
{
    View::willMoveToSuperview(newSuperview);
    // Components made without make() get their set-up here, before the first install.
    setUp();
    if (m_scrollView && !m_scrollViewRef.expired()) {
        scrollViewWillDetach(*m_scrollView);
        m_scrollView->removeScrollObserver(this);
    }
    m_scrollView = nullptr;
    m_scrollViewRef.reset();
}

void RefreshComponent::didMoveToSuperview()
{
    View::didMoveToSuperview();
    auto* sv = dynamic_cast<ScrollView*>(superviewPtr());
    // A superview that is not a ScrollView leaves the component uninstalled, since the previous
    // link was cleared in willMoveToSuperview.
    if (!sv)
        return;
    m_scrollView = sv;
    m_scrollViewRef = sv->weak_from_this();
    sv->addScrollObserver(this);
    placeInScrollView();
    scrollViewDidAttach(*sv);
}

void RefreshComponent::didMoveToWindow()
{
    View::didMoveToWindow();
    // Completes a refresh requested while off screen.
    if (window() && m_state == RefreshState::WillRefresh)
        setState(RefreshState::Refreshing);
}

} // namespace ui
