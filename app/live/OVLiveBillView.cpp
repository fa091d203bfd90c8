/*
 * Lays out a paged day container: a title row of day buttons over a red line, with a close button
 * at its right end, above a horizontal paging scroll view holding one page per day. reloadBillView
 * asks the data source for the titles, title items and pages, and rebuilds both rows. Title taps,
 * scrolling and setSelectIndex keep one selected index in step and report each page to the
 * delegate. Data source and delegate are held weakly, and the view must be owned by a shared_ptr,
 * which initWithFrame provides.
 */
#include "app/live/OVLiveBillView.h"

#include <cmath>

#include "app/foundation/GeneralUtils.h"
#include "platform/ui/Button.h"
#include "platform/ui/gfx/Image.h"

namespace {

const ui::Color kBillTitleRed = ui::Color::rgba255(245, 67, 67);
const ui::Color kBillTitleGrey = ui::Color::rgba255(54, 54, 54);

std::shared_ptr<ui::Button> makeTitleItem()
{
    auto item = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    item->setTitleColor(kBillTitleRed, ui::ControlStateSelected);
    item->setTitleColor(kBillTitleGrey, ui::ControlStateNormal);
    return item;
}

} // namespace

std::shared_ptr<OVLiveBillView> OVLiveBillView::initWithFrame(const ui::Rect& frame)
{
    // Set here rather than in the constructor, because a shared pointer to the view exists only
    // once one owns it; a view built with the constructor alone gets no scroll callbacks.
    auto view = std::make_shared<OVLiveBillView>(frame);
    view->contentView()->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(view));
    return view;
}

OVLiveBillView::OVLiveBillView(const ui::Rect& frame)
    : ui::View(frame)
{
    // Later subviews draw above earlier ones, so both lines sit over the title row's bottom; every
    // frame stays empty until the first layout with days.
    setBackgroundColor(ui::Color::white());
    addSubview(titleView());
    addSubview(separorLineView());
    addSubview(scrollLineView());
    addSubview(contentView());
    titleView()->addSubview(closeButton());
}

OVLiveBillView::~OVLiveBillView() = default;

double OVLiveBillView::titleItemWidth()
{
    return GeneralUtils::autoSaleUIWithValue(312, 0, true);
}

std::shared_ptr<ui::View> OVLiveBillView::titleView()
{
    if (!m_titleView) {
        m_titleView = std::make_shared<ui::View>();
        m_titleView->setBackgroundColor(ui::Color::white());
    }
    return m_titleView;
}

std::shared_ptr<ui::View> OVLiveBillView::separorLineView()
{
    if (!m_separorLineView) {
        m_separorLineView = std::make_shared<ui::View>();
        m_separorLineView->setBackgroundColor(ui::Color::rgba255(188, 188, 188));
    }
    return m_separorLineView;
}

std::shared_ptr<ui::View> OVLiveBillView::scrollLineView()
{
    if (!m_scrollLineView) {
        m_scrollLineView = std::make_shared<ui::View>();
        m_scrollLineView->setBackgroundColor(kBillTitleRed);
    }
    return m_scrollLineView;
}

std::shared_ptr<ui::Button> OVLiveBillView::closeButton()
{
    if (!m_closeButton) {
        m_closeButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        m_closeButton->setBackgroundColor(ui::Color::clear());
        auto image = ui::Image::named("live_billClose");
        m_closeButton->setImage(image, ui::ControlStateNormal);
        m_closeButton->setImage(image, ui::ControlStateHighlighted);
        // The scaled inset comes off all four sides of the square button, so the image is drawn
        // smaller than the button.
        const double inset = GeneralUtils::autoSaleUIWithValue(39, 0, true);
        m_closeButton->setImageEdgeInsets(ui::EdgeInsets{inset, inset, inset, inset});
    }
    return m_closeButton;
}

std::shared_ptr<ui::ScrollView> OVLiveBillView::contentView()
{
    if (!m_contentView) {
        m_contentView = std::make_shared<ui::ScrollView>();
        m_contentView->setBackgroundColor(ui::Color::white());
        m_contentView->setPagingEnabled(true);
        m_contentView->setShowsHorizontalScrollIndicator(false);
        m_contentView->setShowsVerticalScrollIndicator(false);
        m_contentView->setBounces(false);
    }
    return m_contentView;
}

void OVLiveBillView::setScrollLineOff(double offset)
{
    if (offset == m_scrollLineOff)
        return;
    m_scrollLineOff = offset;
    ui::Rect frame = scrollLineView()->frame();
    scrollLineView()->setFrame(ui::Rect(offset, frame.y(), frame.width(), frame.height()));
}

void OVLiveBillView::tellDelegateOfPage(long index)
{
    auto delegate = billDelegate.lock();
    if (!delegate)
        return;
    // Every index is reported, even one without a page; the page view goes out only when
    // m_dayViews has an entry at that position.
    delegate->liveBillViewDidAppearPageViewIndex(*this, index);
    if (index >= 0 && static_cast<size_t>(index) < m_dayViews.size())
        delegate->liveBillView(*this, m_dayViews[static_cast<size_t>(index)]);
}

void OVLiveBillView::setSelectIndex(long index)
{
    if (m_selectIndex >= 0 && static_cast<size_t>(m_selectIndex) < m_titleItemViews.size())
        m_titleItemViews[static_cast<size_t>(m_selectIndex)]->setSelected(false);
    if (index >= 0 && static_cast<size_t>(index) < m_titleItemViews.size())
        m_titleItemViews[static_cast<size_t>(index)]->setSelected(true);
    // There is no early return for an unchanged index, so each scroll event reports to the
    // delegate again.
    m_selectIndex = index;
    tellDelegateOfPage(index);
}

void OVLiveBillView::reloadBillView()
{
    initDataSoucre();
    layoutLiveBillContentView();
}

void OVLiveBillView::initDataSoucre()
{
    auto dataSource = billDataSource.lock();
    // Without a data source the previous titles stay and are laid out again.
    if (dataSource)
        m_liveDays = dataSource->liveDaysForliveBillView(*this);
    for (const auto& item : m_titleItemViews)
        item->removeFromSuperview();
    m_titleItemViews.clear();
    m_dayViews.clear();
    m_titleItemViews.reserve(m_liveDays.size());
    m_dayViews.reserve(m_liveDays.size());
    if (auto delegate = billDelegate.lock()) {
        const double height = delegate->heightForTitleViewOfLiveBillView(*this);
        if (height > 0)
            titleHeight = height;
    }
}

void OVLiveBillView::layoutLiveBillContentView()
{
    const size_t n = m_liveDays.size();
    // With no days nothing is laid out, and the old frames stay.
    if (n == 0)
        return;
    const double W = bounds().width();
    const double H = bounds().height();
    const double T = titleHeight;
    const double w = titleItemWidth();
    titleView()->setFrame(ui::Rect(0, 0, W, T));
    // For W = 375, H = 537 and T = 40: the separator is at y 39.5, the red line is 1.5 high at y
    // 38.5 and back at x 0, the content is 375 × 497 from y 40, and the close button is the 40 ×
    // 40 square at x 335.
    separorLineView()->setFrame(ui::Rect(0, T - 0.5, W, 0.5));
    scrollLineView()->setFrame(ui::Rect(0, T - 1.5, w, 1.5));
    m_scrollLineOff = 0;
    contentView()->setFrame(ui::Rect(0, T, W, H - T));
    // One page width per day: three days give a content width of 1125, with pages at x 0, 375 and
    // 750.
    contentView()->setContentSize({static_cast<double>(n) * W, H - T});
    closeButton()->setFrame(ui::Rect(W - T, 0, T, T));

    auto dataSource = billDataSource.lock();
    std::weak_ptr<OVLiveBillView> weak = std::static_pointer_cast<OVLiveBillView>(shared_from_this());
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<ui::Button> item = dataSource ? dataSource->titleItemViewForliveBillView(*this) : nullptr;
        if (!item)
            item = makeTitleItem();
        item->setSelected(static_cast<long>(i) == m_selectIndex);
        // The tag is the day index that selectButtonAction reads back.
        item->setTag(static_cast<long>(i));
        item->addTarget(
            [weak](ui::Control& sender) {
                if (auto self = weak.lock())
                    self->selectButtonAction(sender);
            },
            ui::ControlEventTouchUpInside);
        item->setFrame(ui::Rect(static_cast<double>(i) * w, 0, w, T));
        item->setTitle(m_liveDays[i], ui::ControlStateNormal);
        titleView()->addSubview(item);
        m_titleItemViews.push_back(item);

        if (dataSource) {
            if (auto page = dataSource->liveBillView(*this, static_cast<long>(i))) {
                page->setFrame(ui::Rect(static_cast<double>(i) * W, 0, W, H - T));
                contentView()->addSubview(page);
                m_dayViews.push_back(page);
            }
        }
    }
}

void OVLiveBillView::selectButtonAction(ui::Control& sender)
{
    const long k = sender.tag();
    if (k == m_selectIndex)
        return;
    if (m_selectIndex >= 0 && static_cast<size_t>(m_selectIndex) < m_titleItemViews.size())
        m_titleItemViews[static_cast<size_t>(m_selectIndex)]->setSelected(false);
    sender.setSelected(true);
    m_selectIndex = k;
    tellDelegateOfPage(k);
    auto content = contentView();
    const double x = content->bounds().width() * static_cast<double>(k);
    // Scrolls to page k: for k = 2 and a width of 375 the offset becomes 750.
    ui::View::animate(kPageDuration, [content, x] { content->setContentOffset({x, 0}); });
}

void OVLiveBillView::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    const double x = scrollView.contentOffset().x;
    const double C = scrollView.contentSize().width;
    const double W = bounds().width();
    // Offsets outside the content, and empty sizes that would divide by zero, are ignored.
    if (x < 0 || x > C - W || C <= 0 || W <= 0)
        return;
    // The line crosses kLineDays item widths over the whole content: with C = 1125 and x = 375 it
    // moves 375 × 3 × w / 1125 = w, under the second title. It lines up with the titles when there
    // are three days.
    setScrollLineOff(x * kLineDays * titleItemWidth() / C);
    // trunc picks the page whose left edge is reached: x = 374 gives 0 and x = 375 gives 1, so a
    // forward swipe changes the index only at its end and a backward one at once.
    setSelectIndex(static_cast<long>(std::trunc(x / W)));
}

void OVLiveBillView::setContentViewGesture(const std::shared_ptr<ui::GestureRecognizer>& gesture)
{
    if (!gesture)
        return;
    contentView()->addGestureRecognizer(gesture);
    auto self = std::static_pointer_cast<OVLiveBillView>(shared_from_this());
    gesture->setDelegate(std::shared_ptr<ui::GestureRecognizerDelegate>(self, self.get()));
}

void OVLiveBillView::removeContentViewGesture(const std::shared_ptr<ui::GestureRecognizer>& gesture)
{
    if (gesture)
        contentView()->removeGestureRecognizer(gesture.get());
}

bool OVLiveBillView::gestureRecognizerShouldRecognizeSimultaneously(ui::GestureRecognizer&, ui::GestureRecognizer&)
{
    // An exact comparison, so any offset from the first page, even mid-swipe, stops the two
    // running together.
    return contentView()->contentOffset().x == 0;
}
