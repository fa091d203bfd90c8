#pragma once

#include <memory>

#include "platform/ui/Control.h"

namespace ui {

class Image;

// A row of page dots, the current one highlighted. The dots are the control's subviews,
// one per page in order, laid out centred by layoutSubviews (a subclass may move them
// after calling the base). A tap left or right of the current dot goes one page back or
// forward and sends value-changed.
class PageControl : public Control {
public:
    PageControl();
    explicit PageControl(const Rect& frame);
    ~PageControl() override;

    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool hides);

    const Color& pageIndicatorTintColor() const { return m_tint; }
    void setPageIndicatorTintColor(const Color& color);
    const Color& currentPageIndicatorTintColor() const { return m_currentTint; }
    void setCurrentPageIndicatorTintColor(const Color& color);
    // Pictures in place of the plain dots (each dot takes its picture's size).
    void setPageIndicatorImage(std::shared_ptr<Image> image);
    void setCurrentPageIndicatorImage(std::shared_ptr<Image> image);

    // The size that shows the dots of a number of pages.
    Size sizeForNumberOfPages(int pages) const;

    void layoutSubviews() override;
    Size sizeThatFits(const Size& size) const override;
    Size intrinsicContentSize() const override;
    void endTrackingWithTouch(const Touch* touch, const Event& event) override;

    static constexpr double kDotDiameter = 7;
    static constexpr double kDotSpacing = 9;

private:
    void rebuildDots();
    void styleDots();
    Size dotSize(bool current) const;

    int m_pages = 0;
    int m_current = 0;
    bool m_hidesForSinglePage = false;
    Color m_tint;
    Color m_currentTint;
    std::shared_ptr<Image> m_image;
    std::shared_ptr<Image> m_currentImage;
};

} // namespace ui
