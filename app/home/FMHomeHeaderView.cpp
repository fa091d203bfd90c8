/*
 * Builds the audio card header and keeps it in step with its card. The constructor makes the
 * subviews and their constraints at once, reading the frame's width, so the header must be created
 * at its final width. setContentWithfmRecommendBody then cuts the title to about half that width
 * and resizes the tap area. A tap on the invisible button reaches columnClick through the button's
 * superview, and from there the weak delegate hears the stored card.
 */
#include "app/home/FMHomeHeaderView.h"

#include <algorithm>
#include <cfloat>

#include "app/cells/FeedCellParts.h"
#include "app/foundation/GeneralUtils.h"
#include "app/home/FMHomeCell.h"
#include "app/home/FMHomeHeaderViewDelegate.h"
#include "app/model/FMRecommendBody.h"
#include "platform/base/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"

using namespace FeedCellParts;

namespace {

// A single-size label on white that wraps by character, used for the title and the right-hand
// text.
std::shared_ptr<ui::Label> headerLabel(const ui::Color& color, ui::TextAlignment alignment, double size)
{
    auto label = std::make_shared<ui::Label>();
    label->setTextColor(color);
    label->setBackgroundColor(ui::Color::white());
    label->setTextAlignment(alignment);
    label->setLineBreakMode(ui::LineBreakMode::CharWrap);
    label->setFont(GeneralUtils::getSystemFontWith(static_cast<float>(size), false));
    return label;
}

} // namespace

FMHomeHeaderView::FMHomeHeaderView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::white());
    setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    setClipsToBounds(true);
    loadSubViews();
}

void FMHomeHeaderView::loadSubViews()
{
    leftLineView = std::make_shared<ui::View>();
    leftLineView->setBackgroundColor(liveRed());
    groupNamelabel = headerLabel(titleColor(), ui::TextAlignment::Left, bySize(18, 17, 16));
    columnNamelabel = headerLabel(greyText(), ui::TextAlignment::Right, bySize(16, 14, 14));
    columnNamelabel->setText("更多");
    columnButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    columnButton->setBackgroundColor(ui::Color::clear());
    columnButton->addTarget(
        [](ui::Control& sender) {
            // The action finds the header through the button's superview instead of capturing it,
            // so it holds no reference to the header and acts only while the button is the
            // header's direct subview.
            if (auto* header = dynamic_cast<FMHomeHeaderView*>(sender.superviewPtr()))
                header->columnClick();
        },
        ui::ControlEventTouchUpInside);
    bottomLineView = std::make_shared<ui::View>();
    bottomLineView->setBackgroundColor(ui::Color::rgba255(226, 226, 226));
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             leftLineView, groupNamelabel, columnNamelabel, columnButton, bottomLineView})
        addSubview(view);
    configureLayoutConstraints();
}

void FMHomeHeaderView::configureLayoutConstraints()
{
    auto s = [](double v) { return FMHomeCell::s(v); };
    // W is read once here; a later frame change does not resize the labels.
    const double W = frame().width();
    leftLineView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this).offset(s(33));
        make.centerY.equalTo(*this);
        make.width.equalTo(s(9));
        make.height.equalTo(s(54));
    });
    groupNamelabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(leftLineView->rightAnchor()).offset(s(24));
        make.centerY.equalTo(*this);
        make.width.equalTo(W / 2 - s(24));
        // Each label is one font size high and vertically centred, so only a single line of it
        // shows.
        make.height.equalTo(groupNamelabel->font().pointSize());
    });
    columnNamelabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(*this).offset(-s(30));
        make.centerY.equalTo(*this);
        make.width.equalTo(W / 2 - s(30));
        make.height.equalTo(columnNamelabel->font().pointSize());
    });
    // the tap area is as high as the header (so centred on the label); its width follows the card
    columnButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(columnNamelabel);
        make.top.equalTo(*this);
        make.bottom.equalTo(*this);
        make.width.equalTo(oneLineWidth(*columnNamelabel, columnNamelabel->text()));
    });
    bottomLineView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.right.equalTo(*this);
        make.bottom.equalTo(*this);
        make.height.equalTo(isLarge() ? 0.3 : 0.5);
    });
}

double FMHomeHeaderView::limit() const
{
    // Half the width less 9 points: 178.5 for a 375-point header.
    return frame().width() / 2 - 9;
}

double FMHomeHeaderView::oneLineWidth(const ui::Label& label, const std::string& text) const
{
    // Height 18 with unbounded width measures the text as one line in the label's font.
    return GeneralUtils::getTextSizeWithFont(label.font(), FLT_MAX, 18, text).width;
}

std::string FMHomeHeaderView::catGroupTitle(const std::string& title) const
{
    const double room = limit();
    const size_t length = base::utf16Length(title);
    // the first start that reaches the room, less its last character
    std::string fits;
    // Grows the prefix one UTF-16 unit at a time. For a title whose prefixes measure 40, 80, 120,
    // 160 and 200 points against a room of 178.5, the fifth reaches the room and the
    // four-character prefix is returned; an empty title, or one that always fits, comes back
    // whole.
    for (size_t n = 1; n <= length; ++n) {
        std::string prefix = base::utf16Substr(title, 0, n);
        if (prefix == fits)
            continue; // half of a pair: no character yet
        if (oneLineWidth(*groupNamelabel, prefix) >= room)
            return fits;
        fits = std::move(prefix);
    }
    return title;
}

void FMHomeHeaderView::setContentWithfmRecommendBody(const std::shared_ptr<FMRecommendBody>& card)
{
    fmBodyInfo = card;
    // A null card is stored but leaves the labels and the button as they were.
    if (!card)
        return;
    const double room = limit();
    const std::string title = card->cardTitle();
    // Only a title wider than the room goes through catGroupTitle's per-character measuring.
    groupNamelabel->setText(oneLineWidth(*groupNamelabel, title) > room ? catGroupTitle(title) : title);
    const double more = oneLineWidth(*columnNamelabel, columnNamelabel->text());
    // The tap area is the text's width, at least 50 points but never beyond the room: text 30
    // points wide gives 50, text 200 points wide with a room of 178.5 gives 178.5.
    const double width = more > room ? room : std::max(more, 50.0);
    // Changes only the width made in configureLayoutConstraints; the right edge and full height
    // stay.
    columnButton->updateConstraints([&](ui::ConstraintMaker& make) { make.width.equalTo(width); });
}

void FMHomeHeaderView::columnClick()
{
    // With the delegate released the tap does nothing; the card passed is the one last set,
    // possibly null.
    if (auto target = delegate.lock())
        target->recommendColumnClick(fmBodyInfo);
}
