#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

class OVLiveBillView;
namespace ui {
class Button;
class Control;
} // namespace ui

// Where the bill container takes its days and pages from.
class OVLiveBillViewDataSource {
public:
    virtual ~OVLiveBillViewDataSource() = default;
    // The day titles; their count is the number of days.
    virtual std::vector<std::string> liveDaysForliveBillView(OVLiveBillView& view) = 0;
    // The page view of a day (from 0), or nothing.
    virtual std::shared_ptr<ui::View> liveBillView(OVLiveBillView& view, long day) = 0;
    // A new title item for the container to place; nothing lets the container make one.
    virtual std::shared_ptr<ui::Button> titleItemViewForliveBillView(OVLiveBillView&) { return nullptr; }
};

// What the bill container tells its owner.
class OVLiveBillViewDelegate {
public:
    virtual ~OVLiveBillViewDelegate() = default;
    // The title row's height; 0 or less keeps the current one.
    virtual double heightForTitleViewOfLiveBillView(OVLiveBillView&) { return 0; }
    virtual void liveBillView(OVLiveBillView&, const std::shared_ptr<ui::View>& /*pageView*/) { }
    virtual void liveBillViewDidAppearPageViewIndex(OVLiveBillView&, long /*index*/) { }
    virtual void closeBillViewsActionForliveBillView(OVLiveBillView&) { }
};

// A paged container of day pages: a row of day titles with a red line under the chosen
// one, a close button at the row's right end, and the pages side by side below it.
class OVLiveBillView : public ui::View, public ui::ScrollViewDelegate, public ui::GestureRecognizerDelegate {
public:
    static std::shared_ptr<OVLiveBillView> initWithFrame(const ui::Rect& frame);
    explicit OVLiveBillView(const ui::Rect& frame);
    ~OVLiveBillView() override;

    std::weak_ptr<OVLiveBillViewDataSource> billDataSource;
    std::weak_ptr<OVLiveBillViewDelegate> billDelegate;
    double titleHeight = 40;

    std::shared_ptr<ui::View> titleView();
    std::shared_ptr<ui::View> separorLineView();
    std::shared_ptr<ui::View> scrollLineView();
    std::shared_ptr<ui::Button> closeButton();
    std::shared_ptr<ui::ScrollView> contentView();

    double scrollLineOff() const { return m_scrollLineOff; }
    void setScrollLineOff(double offset);
    long selectIndex() const { return m_selectIndex; }
    void setSelectIndex(long index);

    const std::vector<std::string>& liveDays() const { return m_liveDays; }
    const std::vector<std::shared_ptr<ui::Button>>& titleItemViews() const { return m_titleItemViews; }
    const std::vector<std::shared_ptr<ui::View>>& dayViews() const { return m_dayViews; }

    // Reads the data source again and rebuilds the titles and pages.
    void reloadBillView();
    void selectButtonAction(ui::Control& sender);
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    // Puts an owner's gesture on the paging area; it works together with the paging only
    // while the first page is fully shown.
    void setContentViewGesture(const std::shared_ptr<ui::GestureRecognizer>& gesture);
    void removeContentViewGesture(const std::shared_ptr<ui::GestureRecognizer>& gesture);
    bool gestureRecognizerShouldRecognizeSimultaneously(ui::GestureRecognizer& recognizer,
                                                        ui::GestureRecognizer& other) override;

    // The width of one title item.
    static double titleItemWidth();
    // Days the scroll line is laid out for.
    static constexpr double kLineDays = 3;
    static constexpr double kPageDuration = 0.25;

private:
    void initDataSoucre();
    void layoutLiveBillContentView();
    void tellDelegateOfPage(long index);

    std::shared_ptr<ui::View> m_titleView;
    std::shared_ptr<ui::View> m_separorLineView;
    std::shared_ptr<ui::View> m_scrollLineView;
    std::shared_ptr<ui::Button> m_closeButton;
    std::shared_ptr<ui::ScrollView> m_contentView;
    double m_scrollLineOff = 0;
    long m_selectIndex = 0;
    std::vector<std::string> m_liveDays;
    std::vector<std::shared_ptr<ui::Button>> m_titleItemViews;
    std::vector<std::shared_ptr<ui::View>> m_dayViews;
};
