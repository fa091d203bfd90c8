#pragma once

#include "platform/ui/RefreshComponent.h"

namespace ui {

// The automatic load-more footer: sits under the content, with the bottom inset grown
// by its height so it can be scrolled into view. It starts refreshing by itself once
// it has come fully into view, once per reach of the end (it is armed again once it
// has left the view entirely); letting go of a drag at the end also starts it. In NoMoreData it
// never starts. Hiding it (setFooterHidden) gives its room back.
class RefreshFooter : public RefreshComponent {
public:
    RefreshFooter();
    ~RefreshFooter() override;

    void endRefreshingWithNoMoreData();
    void resetNoMoreData();

    bool automaticallyRefresh() const { return m_automaticallyRefresh; }
    void setAutomaticallyRefresh(bool automatic) { m_automaticallyRefresh = automatic; }

    void setFooterHidden(bool hidden);
    bool isFooterHidden() const { return isHidden(); }

    void setState(RefreshState state) override;

    static constexpr double kDefaultHeight = 44;

protected:
    void prepare() override;
    void placeInScrollView() override;
    void heightDidChange(double oldHeight) override;
    void scrollViewDidAttach(ScrollView& scrollView) override;
    void scrollViewWillDetach(ScrollView& scrollView) override;
    void scrollViewContentOffsetDidChange(ScrollView& scrollView) override;
    void scrollViewContentSizeDidChange(ScrollView& scrollView) override;
    void scrollViewPanStateDidChange(ScrollView& scrollView, GestureRecognizerState state) override;

private:
    bool fullyInView(const ScrollView& sv) const;
    // not even the footer's top edge shows
    bool outOfView(const ScrollView& sv) const;
    void setInsetAdded(ScrollView& sv, bool added);

    bool m_automaticallyRefresh = true;
    bool m_insetAdded = false;
    double m_insetAmount = 0;
    // true until the footer triggered; re-armed when it leaves the view
    bool m_armed = true;
};

} // namespace ui
