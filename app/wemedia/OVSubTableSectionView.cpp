/*
 * Builds the one-line header for a table section from a numeric style. The constructor creates the
 * mark, two hairlines, a divider image, four labels and a clear button, and adds them. It then
 * calls applyStyle to set texts and visibility, and configureLayoutConstraints to pin everything.
 * The order matters because the title and pair widths are measured from the texts applyStyle has
 * just set, and they stay fixed as constraints. Later calls to setContentWithObject and
 * setNewAndHotHidden only toggle the right-hand group and rewrite the count, so a title changed
 * afterwards keeps its first measured width.
 */
#include "app/wemedia/OVSubTableSectionView.h"

#include <limits>

#include "app/foundation/GeneralUtils.h"
#include "app/model/OVHomeWeMediaInfo.h"
#include "app/wemedia/WeMediaParts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/gfx/Image.h"

using namespace WeMediaParts;

namespace {

// Measures the label's current text in its current font with the largest float as the width limit,
// so the result is the width of the text on a single line.
double sectionTextWidth(const ui::Label& label)
{
    return GeneralUtils::getTextSizeWithFont(label.font(), std::numeric_limits<float>::max(),
                                             float(label.font().pointSize()), label.text())
        .width;
}

} // namespace

OVSubTableSectionView::OVSubTableSectionView(const ui::Rect& frame, unsigned long style)
    : ui::View(frame)
    , m_style(style)
{
    // One colour serves both hairlines, so they always match.
    const ui::Color line = rgb(0xE2, 0xE2, 0xE2);
    smallView = std::make_shared<ui::View>();
    smallView->setBackgroundColor(rgb(0xF5, 0x43, 0x43));
    topLineView = std::make_shared<ui::View>();
    topLineView->setBackgroundColor(line);
    bottomLineView = std::make_shared<ui::View>();
    bottomLineView->setBackgroundColor(line);
    splitLineView = std::make_shared<ui::ImageView>(ui::Image::named("div_hn"));

    titleLabel = oneLineLabel();
    titleLabel->setFont(font(bySize(18, 17, 16)));
    subTitleLabel = oneLineLabel();
    subTitleLabel->setFont(font(13));
    subTitleLabel->setTextColor(rgb(0x99, 0x99, 0x99));
    // Both pair labels share one font, which lets the layout give each of them the width measured
    // from the newest label alone.
    const ui::Font pairFont = font(isLarge() ? 16 : 14);
    newestLabel = oneLineLabel();
    newestLabel->setFont(pairFont);
    hotLabel = oneLineLabel();
    hotLabel->setFont(pairFont);

    rightButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    rightButton->setBackgroundColor(ui::Color::clear());

    // Views are stacked in the order they are added. The clear button is added last, so it lies
    // above the newest and hot labels it covers and takes their taps.
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{smallView, topLineView, bottomLineView,
                                                                             titleLabel, subTitleLabel, hotLabel,
                                                                             splitLineView, newestLabel, rightButton})
        addSubview(part);
    // applyStyle must run before configureLayoutConstraints, because the title and pair widths are
    // measured from the texts it sets.
    applyStyle();
    configureLayoutConstraints();
}

OVSubTableSectionView::~OVSubTableSectionView() = default;

// Every style first gets the newest text, black pair colours and a count of "0"; the branches then
// override only what differs. Style 0 shows the count and hides the right group until content
// arrives. Styles 1 and 2 show just the hot label, in grey, as a link. Any other value shows the
// title alone and drops the top line.
void OVSubTableSectionView::applyStyle()
{
    const ui::Color grey = rgb(0x99, 0x99, 0x99);
    newestLabel->setText("最新");
    newestLabel->setTextColor(ui::Color::black());
    hotLabel->setTextColor(ui::Color::black());
    subTitleLabel->setText("0");
    switch (m_style) {
    case 0:
        titleLabel->setText("发布视频");
        hotLabel->setText("最热");
        subTitleLabel->setHidden(false);
        setPairHidden(true);
        topLineView->setHidden(false);
        break;
    case 1:
    case 2:
        // Styles 1 and 2 differ only in their title and link text. The button keeps its full span
        // from the hidden newest label's place to the link, so taps anywhere there count.
        titleLabel->setText(m_style == 1 ? "推荐" : "澜屿卫视");
        hotLabel->setText(m_style == 1 ? "更多" : "全部");
        hotLabel->setTextColor(grey);
        subTitleLabel->setHidden(true);
        newestLabel->setHidden(true);
        splitLineView->setHidden(true);
        hotLabel->setHidden(false);
        rightButton->setHidden(false);
        topLineView->setHidden(false);
        break;
    default:
        titleLabel->setText("订阅更新");
        subTitleLabel->setHidden(true);
        setPairHidden(true);
        topLineView->setHidden(true);
        break;
    }
}

// The four right-hand views always change visibility together through this method.
void OVSubTableSectionView::setPairHidden(bool hidden)
{
    newestLabel->setHidden(hidden);
    splitLineView->setHidden(hidden);
    hotLabel->setHidden(hidden);
    rightButton->setHidden(hidden);
}

void OVSubTableSectionView::configureLayoutConstraints()
{
    // All gaps use the common inset. pairWidth is measured once from the newest label, so both
    // pair labels get the same width, with one inset on each side of the divider.
    const double edge = key("Common_left_offset");
    const double pairWidth = sectionTextWidth(*newestLabel);
    smallView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this).offset(edge);
        make.centerY.equalTo(*this);
        make.width.equalTo(key("Sub_small_width"));
        make.height.equalTo(key("Sub_small_height"));
    });
    titleLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(smallView->leftAnchor()).offset(edge);
        make.top.equalTo(*this);
        make.bottom.equalTo(*this);
        make.width.equalTo(sectionTextWidth(*titleLabel));
    });
    // The right group is chained from the right: the hot label sits at the inset, the divider one
    // inset to its left, and the newest label one inset further left.
    hotLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(*this).offset(-edge);
        make.top.equalTo(*this);
        make.bottom.equalTo(*this);
        make.width.equalTo(pairWidth);
    });
    splitLineView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(hotLabel->leftAnchor()).offset(-edge);
        make.centerY.equalTo(*this);
        make.width.equalTo(0.5);
        make.height.equalTo(key("Sub_splite_height"));
    });
    newestLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(splitLineView->leftAnchor()).offset(-edge);
        make.top.equalTo(*this);
        make.bottom.equalTo(*this);
        make.width.equalTo(pairWidth);
    });
    // The button spans from the newest label's left edge to the hot label's right edge, covering
    // both labels and the divider between them.
    rightButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(newestLabel->leftAnchor());
        make.right.equalTo(hotLabel->rightAnchor());
        make.top.equalTo(*this);
        make.bottom.equalTo(*this);
    });
    // The count fills the space between the title and the button. Its height is 1.5 times its
    // 13-point font, that is 19.5 points.
    subTitleLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(titleLabel->rightAnchor()).offset(edge);
        make.right.equalTo(rightButton->leftAnchor()).offset(-edge);
        make.centerY.equalTo(*this);
        make.height.equalTo(13 * 1.5);
    });
    // Both hairlines span the full width at 0.5 points; the comparison decides which one sits on
    // the top edge and which on the bottom edge.
    for (const auto& line : {topLineView, bottomLineView}) {
        line->makeConstraints([&](ui::ConstraintMaker& make) {
            make.left.equalTo(*this);
            make.right.equalTo(*this);
            make.height.equalTo(0.5);
            if (line == topLineView)
                make.top.equalTo(*this);
            else
                make.bottom.equalTo(*this);
        });
    }
}

// A non-empty total shows the pair and the total formatted as a play count. A null info or an
// empty total hides the pair and resets the count to "0", so a reused header shows no stale
// number.
void OVSubTableSectionView::setContentWithObject(const std::shared_ptr<OVHomeWeMediaInfo>& info)
{
    m_homeWeMediaInfo = info;
    const std::string total = info ? info->totalNum() : std::string();
    if (!total.empty()) {
        setPairHidden(false);
        subTitleLabel->setText(GeneralUtils::changeStyleWithPlayCount(total));
    } else {
        setPairHidden(true);
        subTitleLabel->setText("0");
    }
}

void OVSubTableSectionView::setNewAndHotHidden()
{
    setPairHidden(true);
}
