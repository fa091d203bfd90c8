#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/AliveToken.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace base {
class Timer;
}

namespace ui {
class GestureRecognizer;
class ImageView;
} // namespace ui

class VTDisplayerDataSource;
class VTDisplayerDelegate;
class VTPageControl;

// An endless paging picture strip: three image views in a scroll view three pages
// wide, recycled as the pages turn by finger or every timeInterval seconds. The data
// source gives the count and the pictures; the delegate hears the shown and tapped item.
class VTDisplayer : public ui::View {
public:
    struct DisplayerFlags {
        bool didDisplayImage = false;
        bool didSelectedImage = false;
    };

    explicit VTDisplayer(const ui::Rect& frame);
    ~VTDisplayer() override;

    std::shared_ptr<ui::ScrollView> displayer();
    // The three recycled views in creation order; find one by its slot, not its place.
    const std::vector<std::shared_ptr<ui::ImageView>>& imageList() const { return m_imageList; }
    int64_t currentIndex() const { return m_currentIndex; }
    int64_t imageCount() const { return m_imageCount; }
    // The running auto-advance timer, made when absent.
    std::shared_ptr<base::Timer> autoTimer();
    // True while the auto-advance is scheduled.
    bool isAutoRunning() const;
    const DisplayerFlags& displayerFlags() const { return m_displayerFlags; }
    double timeInterval() const { return m_timeInterval; }
    void setTimeInterval(double seconds) { m_timeInterval = seconds; }
    bool needCustomDot() const { return m_needCustomDot; }
    void setNeedCustomDot(bool value);
    double dotSpace() const { return m_dotSpace; }
    void setDotSpace(double value);
    std::shared_ptr<VTPageControl> pageControl();

    std::shared_ptr<VTDisplayerDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(std::weak_ptr<VTDisplayerDataSource> dataSource) { m_dataSource = std::move(dataSource); }
    std::shared_ptr<VTDisplayerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<VTDisplayerDelegate> delegate);

    // Asks again for the count and the visible pictures, shows item 0 and restarts
    // the auto-advance.
    void reloadImages();
    void startAutoMode();
    void stopAutoMode();
    // Resizes the carousel and puts the strip on its middle page.
    void setFrame(const ui::Rect& frame);

    // Steps of the strip.
    void loadAllImageViews();
    int64_t autoCorrection(int64_t index) const;
    // The view that holds the slot (0 left, 1 middle, 2 right).
    std::shared_ptr<ui::ImageView> queryImageWithIndex(int slot) const;
    void updateFrameForImageViews();
    void visualDeception();
    void autoLoadNextImage(bool forward);
    void autoCopyLeftImage(bool forward);
    void displayImageDidChanged();
    void switchImageView();
    void imageTapAction(ui::GestureRecognizer& recognizer);

    // The strip's scroll view reports here.
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView);
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate);
    void scrollViewDidScroll(ui::ScrollView& scrollView);

    void layoutSubviews() override;

private:
    class ScrollRelay;
    void applySize(ui::Size size, bool resizeStrip);
    void loadImage(int slot, int64_t index);

    std::shared_ptr<ui::ScrollView> m_displayer;
    std::shared_ptr<ScrollRelay> m_scrollRelay;
    std::vector<std::shared_ptr<ui::ImageView>> m_imageList;
    int64_t m_currentIndex = 0;
    int64_t m_imageCount = 0;
    std::shared_ptr<base::Timer> m_autoTimer;
    DisplayerFlags m_displayerFlags;
    double m_timeInterval = 5;
    bool m_needCustomDot = false;
    double m_dotSpace = 0;
    std::shared_ptr<VTPageControl> m_pageControl;
    std::weak_ptr<VTDisplayerDataSource> m_dataSource;
    std::weak_ptr<VTDisplayerDelegate> m_delegate;
    ui::Size m_laidOutSize;
    // Callbacks held by timers and recognisers check this before reaching the carousel,
    // so neither keeps it alive nor calls into it once it is gone.
    base::AliveToken m_alive;
};
