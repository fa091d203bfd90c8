#pragma once

#include <functional>
#include <memory>

#include "platform/ui/ScrollView.h"

namespace ui {

// States of the refresh header and footer (the codes are the app's).
enum class RefreshState {
    Initial = 0, // before the set-up
    Idle = 1,
    Pulling = 2, // pulled far enough: letting go starts a refresh
    Refreshing = 3,
    WillRefresh = 4, // asked to refresh while off screen; starts when shown
    NoMoreData = 5,
};

// Base of the pull-to-refresh header and the load-more footer: a view that lives in a
// scroll view's refresh slot, follows the scroll view's offset, size and drag, keeps a
// state and runs its refreshing action on the main queue when a refresh starts.
//
// Subclasses customise through the hooks: prepare() (set-up; call the base first),
// setState() (call the base first, then react), setPullingPercent() and placeSubviews().
class RefreshComponent : public View, public ScrollViewObserver {
public:
    ~RefreshComponent() override;

    // Makes a component and runs its set-up once: prepare(), then the idle state, so the
    // idle reaction runs at construction.
    template <class T, class... Args> static std::shared_ptr<T> make(Args&&... args)
    {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        c->setUp();
        return c;
    }
    // Runs the set-up if it has not run yet (make() does; a component made otherwise is
    // set up when it is installed).
    void setUp();

    RefreshState state() const { return m_state; }
    // Overriders run the base first; the base only stores the state.
    virtual void setState(RefreshState state);
    bool isRefreshing() const { return m_state == RefreshState::Refreshing || m_state == RefreshState::WillRefresh; }

    // From code: shown at once when the list is on screen, else when it comes on screen.
    virtual void beginRefreshing();
    virtual void endRefreshing();

    // Run on the main queue (never inside the call that started the refresh) each time
    // a refresh starts. An empty action means nobody answers.
    void setRefreshingAction(std::function<void()> action) { m_action = std::move(action); }
    // The same for a target held weakly: nothing runs once the target is gone.
    void setRefreshingTarget(const std::shared_ptr<base::Object>& target, std::function<void(base::Object&)> action);
    // Runs the action (or the target's) on the main queue.
    void executeRefreshingCallback();

    // How far the component has been pulled into view, in heights (the header's pull).
    double pullingPercent() const { return m_pullingPercent; }
    virtual void setPullingPercent(double percent) { m_pullingPercent = percent; }

    // The component's height; the scroll view makes room for it as the kind requires.
    double height() const { return bounds().height(); }
    void setHeight(double height);

    // Moves the component to its place in the scroll view (after the scroll view's size
    // changed).
    void updatePlacement()
    {
        if (m_scrollView)
            placeInScrollView();
    }
    // The scroll view whose slot holds the component (null when not installed).
    ScrollView* scrollView() const { return m_scrollView; }

    void layoutSubviews() override;
    void willMoveToSuperview(View* newSuperview) override;
    void didMoveToSuperview() override;
    void didMoveToWindow() override;

protected:
    RefreshComponent();
    // Set-up hook: makes the subviews. Overriders call the base first.
    virtual void prepare();
    // Layout hook, after the base placed the component in its scroll view.
    virtual void placeSubviews();
    // Puts the component where it belongs in the scroll view's content.
    virtual void placeInScrollView() { }
    virtual void heightDidChange(double /*oldHeight*/) { }
    virtual void scrollViewWillDetach(ScrollView&) { }
    virtual void scrollViewDidAttach(ScrollView&) { }

private:
    RefreshState m_state = RefreshState::Initial;
    bool m_setUp = false;
    double m_pullingPercent = 0;
    std::function<void()> m_action;
    std::weak_ptr<base::Object> m_target;
    bool m_hasTarget = false;
    std::function<void(base::Object&)> m_targetAction;
    ScrollView* m_scrollView = nullptr;
    std::weak_ptr<base::Object> m_scrollViewRef;
};

} // namespace ui
