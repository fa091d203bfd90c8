/*
 * Builds a bordered row of equal-width labels, one per title, and fills the chosen one with the
 * accent colour. A tap's x position picks the index. setSelectIndex repaints the old and new
 * labels and calls segmentBlock only when the index changes. The isSelecting flag drops taps while
 * a selection is in progress, and setSelectIndex clears it.
 */
#include "app/offline/OVSegmentControlView.h"

#include "app/foundation/GeneralUtils.h"
#include "app/foundation/ScreenMode.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"

namespace {

const ui::Color kSegmentAccent = ui::Color::rgba255(245, 67, 67);
constexpr double kHeight = 29;

} // namespace

OVSegmentControlView::OVSegmentControlView(std::vector<std::string> t)
    : titles(std::move(t))
{
    titlesCount = long(titles.size());
    itemsArray.reserve(titles.size());
    setUserInteractionEnabled(true);
    initItems();
}

OVSegmentControlView::~OVSegmentControlView() = default;

std::shared_ptr<OVSegmentControlView> OVSegmentControlView::initWithTitles(std::vector<std::string> titles)
{
    return std::make_shared<OVSegmentControlView>(std::move(titles));
}

double OVSegmentControlView::itemWidth()
{
    return ScreenMode::isMode(base::DeviceProfile::current(), 1242, 2208) ? 97 : 90;
}

void OVSegmentControlView::initItems()
{
    for (const auto& item : itemsArray)
        item->removeFromSuperview();
    itemsArray.clear();
    const double w = itemWidth();
    // The frame is the items plus 2 for the 1-point border on each side; with 2 titles and width
    // 90, the frame is 182 × 29.
    setFrame(ui::Rect(0, 0, double(titlesCount) * w + 2, kHeight));
    setBorderWidth(1);
    setBorderColor(kSegmentAccent);
    setCornerRadius(4);
    setBackgroundColor(ui::Color::white());
    for (long i = 0; i < titlesCount; ++i) {
        // Each label starts 1 point in and is 2 points shorter, so the border stays visible around
        // the fills.
        auto label = std::make_shared<ui::Label>(ui::Rect(w * double(i) + 1, 1, w, kHeight - 2));
        label->setText(titles[size_t(i)]);
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setClipsToBounds(true);
        label->setUserInteractionEnabled(true);
        label->setFont(GeneralUtils::getSystemFontWith(16, false));
        label->setTextColor(kSegmentAccent);
        label->setBackgroundColor(ui::Color::clear());
        addSubview(label);
        itemsArray.push_back(label);
    }
    // The first item starts chosen, which matches the initial select index of 0.
    changeItemState(0, true);
}

void OVSegmentControlView::changeItemState(long index, bool isHigh)
{
    if (index < 0 || index >= long(itemsArray.size()))
        return;
    const auto& label = itemsArray[size_t(index)];
    label->setTextColor(isHigh ? ui::Color::white() : kSegmentAccent);
    label->setBackgroundColor(isHigh ? kSegmentAccent : ui::Color::white());
}

void OVSegmentControlView::setSelectIndex(long index)
{
    // Choosing the current index again repaints nothing and fires no block.
    if (index != m_selectIndex) {
        changeItemState(m_selectIndex, false);
        m_selectIndex = index;
        changeItemState(index, true);
        if (segmentBlock)
            segmentBlock(index);
    }
    // isSelecting is reset even when nothing changed, so the next tap is accepted.
    isSelecting = false;
}

void OVSegmentControlView::changeSegmentTouchEnabledOrNo()
{
    setUserInteractionEnabled(!isUserInteractionEnabled());
}

void OVSegmentControlView::touchesEnded(const ui::TouchSet& touches, const ui::Event& event)
{
    ui::View::touchesEnded(touches, event);
    // Taps do nothing while the owner has touches turned off, and nothing happens when there are
    // no titles.
    if (!isUserInteractionEnabled() || touches.empty() || titlesCount <= 0)
        return;
    const double w = itemWidth();
    const double span = double(titlesCount) * w;
    double x = touches.front()->locationInView(this).x;
    if (x <= 0)
        x = 0;
    // x is clamped into [0, span - 1] before dividing. With width 90 and 2 titles, x = 200 becomes
    // 179 and gives index 1, and x = -5 becomes 0 and gives index 0.
    if (x >= span)
        x = span - 1;
    const long index = long(x / w);
    // A tap that arrives while a selection is still running is dropped.
    if (isSelecting)
        return;
    isSelecting = true;
    setSelectIndex(index);
}
