#pragma once

#include "platform/ui/RefreshComponent.h"

namespace ui {

// The pull-to-refresh header: sits above the content; pulled down past its height while
// dragging it goes to Pulling, back to Idle when pushed up again; letting go while
// Pulling starts a refresh, which keeps the header in view (top inset grown by its
// height) until endRefreshing(). The pull percentage is the pull distance over the
// header's height.
class RefreshHeader : public RefreshComponent {
public:
    RefreshHeader();
    ~RefreshHeader() override;

    void setState(RefreshState state) override;

    static constexpr double kDefaultHeight = 54;

protected:
    void prepare() override;
    void placeInScrollView() override;
    void heightDidChange(double oldHeight) override;
    void scrollViewDidAttach(ScrollView& scrollView) override;
    void scrollViewWillDetach(ScrollView& scrollView) override;
    void scrollViewContentOffsetDidChange(ScrollView& scrollView) override;
    void scrollViewPanStateDidChange(ScrollView& scrollView, GestureRecognizerState state) override;

private:
    void restoreInset(ScrollView& sv);
    void makeRoom(ScrollView& sv);
    // top inset of the scroll view before a refresh grew it
    double m_originalInsetTop = 0;
    // how much the refresh added to the top inset now
    double m_insetDelta = 0;
};

} // namespace ui
