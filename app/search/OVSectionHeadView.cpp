/*
 * Builds a section head from five lazily made parts and lays them out with constraints in two
 * passes. The constructor adds the parts and gives them first constraints, all aligned to the
 * head's bottom. Setters store the title, right text, image, type and placement. Those that change
 * the layout call setNeedsUpdateConstraints. updateConstraints then remakes the constraints around
 * the red bar's new position and the right text's measured size. The getters may be called in any
 * order, since each builds its part once.
 */
#include "app/search/OVSectionHeadView.h"

#include "app/foundation/GeneralUtils.h"
#include "app/foundation/StringFormat.h"
#include "app/search/SearchLook.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"
#include "platform/ui/gfx/Image.h"

using namespace SearchLook;

namespace {

// The widths the title and the right label start with, in points.
constexpr double kTitleWidth = 150;
// Used only in the first layout; later layouts size the right label to its text.
constexpr double kRightLabelWidth = 60;
// How far above the head's bottom a bottom-placed bar ends.
constexpr double kBottomLift = 1.5;

} // namespace

OVSectionHeadView::OVSectionHeadView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::white());
    addSubview(leftLineView());
    addSubview(titleLable());
    addSubview(rightLabel());
    addSubview(rightButton());
    addSubview(lineView());
    // The first pass uses makeConstraints; every later pass remakes them from the stored state.
    layParts(true);
}

OVSectionHeadView::~OVSectionHeadView() = default;

std::shared_ptr<ui::View> OVSectionHeadView::leftLineView()
{
    if (!m_leftLineView) {
        m_leftLineView = std::make_shared<ui::View>();
        m_leftLineView->setBackgroundColor(rgb(245, 67, 67));
    }
    return m_leftLineView;
}

std::shared_ptr<ui::Label> OVSectionHeadView::titleLable()
{
    if (!m_titleLable) {
        m_titleLable = std::make_shared<ui::Label>();
        // Label heights are tied to their font's point size, so these font choices also set the
        // labels' heights.
        m_titleLable->setFont(GeneralUtils::getSystemFontWith(isPlus() ? 15 : 14, false));
        m_titleLable->setTextColor(rgb(38, 38, 38));
        m_titleLable->setTextAlignment(ui::TextAlignment::Left);
        m_titleLable->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    }
    return m_titleLable;
}

std::shared_ptr<ui::Label> OVSectionHeadView::rightLabel()
{
    if (!m_rightLabel) {
        m_rightLabel = std::make_shared<ui::Label>();
        m_rightLabel->setFont(GeneralUtils::getSystemFontWith(isPlus() ? 12 : 11, false));
        m_rightLabel->setTextColor(rgb(153, 153, 153));
        m_rightLabel->setTextAlignment(ui::TextAlignment::Right);
        m_rightLabel->setBackgroundColor(ui::Color::clear());
    }
    return m_rightLabel;
}

std::shared_ptr<ui::Button> OVSectionHeadView::rightButton()
{
    if (!m_rightButton) {
        m_rightButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        m_rightButton->setTitle(std::string(), ui::ControlStateNormal);
        m_rightButton->setBackgroundColor(ui::Color::clear());
    }
    return m_rightButton;
}

std::shared_ptr<ui::View> OVSectionHeadView::lineView()
{
    if (!m_lineView) {
        m_lineView = std::make_shared<ui::View>();
        m_lineView->setBackgroundColor(rgb(226, 226, 226));
        // Stays hidden until setShowSeparterLine(true).
        m_lineView->setHidden(true);
    }
    return m_lineView;
}

void OVSectionHeadView::setSectionTitle(const Text& title)
{
    // Texts compare by pointer, so the same object is a no-op; a null title shows as an empty
    // text.
    if (title == m_sectionTitle)
        return;
    m_sectionTitle = title;
    titleLable()->setText(title ? *title : std::string());
}

void OVSectionHeadView::setRightText(const Text& text)
{
    if (text == m_rightText)
        return;
    m_rightText = text;
    // A text replaces any image on the button and changes the right label's measured width, so the
    // constraints are redone.
    rightButton()->setImage(nullptr, ui::ControlStateNormal);
    rightLabel()->setText(text ? *text : std::string());
    setNeedsUpdateConstraints();
}

void OVSectionHeadView::setRightImgName(const Text& name)
{
    if (name == m_rightImgName)
        return;
    m_rightImgName = name;
    // An image clears the button's title, and a null name clears the image; the image button's
    // size is fixed, so no relayout is asked for.
    rightButton()->setTitle(std::nullopt, ui::ControlStateNormal);
    rightButton()->setImage(name ? ui::Image::named(*name) : nullptr, ui::ControlStateNormal);
}

void OVSectionHeadView::setSectionType(unsigned type)
{
    m_sectionType = type;
    // An unknown type keeps the current visibility but is still stored. With TextButton the button
    // is shown over the label as its tap area.
    switch (type) {
    case Nothing:
        rightButton()->setHidden(true);
        rightLabel()->setHidden(true);
        break;
    case ImageButton:
        rightButton()->setHidden(false);
        rightLabel()->setHidden(true);
        break;
    case TextButton:
        rightButton()->setHidden(false);
        rightLabel()->setHidden(false);
        break;
    default: break;
    }
    setNeedsUpdateConstraints();
}

void OVSectionHeadView::setHeadVertical(unsigned vertical)
{
    // A value above Bottom is stored as given, and layParts then leaves the bar where it was.
    m_headVertical = vertical;
    setNeedsUpdateConstraints();
}

void OVSectionHeadView::setShowSeparterLine(bool show)
{
    m_showSeparterLine = show;
    lineView()->setHidden(!show);
}

void OVSectionHeadView::updateConstraints()
{
    // The base runs first; layParts(false) then replaces each part's constraints.
    ui::View::updateConstraints();
    layParts(false);
}

void OVSectionHeadView::layParts(bool first)
{
    const double L = key("search_space_leftright");
    const double wb = key("search_headLine_width");
    const double hb = key("search_headLine_height");
    const double B = key("search_headbutton_heightWidth");
    auto bar = leftLineView();

    // The first pass puts every part on the head's bottom and gives the right label a fixed width,
    // before any text is known.
    if (first) {
        bar->makeConstraints([&](ui::ConstraintMaker& make) {
            make.left.equalTo(*this).offset(L);
            make.bottom.equalTo(*this);
            make.width.equalTo(wb);
            make.height.equalTo(hb);
        });
        titleLable()->makeConstraints([&](ui::ConstraintMaker& make) {
            make.left.equalTo(bar->rightAnchor()).offset(L);
            make.bottom.equalTo(*this);
            make.height.equalTo(titleLable()->font().pointSize());
            make.width.equalTo(kTitleWidth);
        });
        rightLabel()->makeConstraints([&](ui::ConstraintMaker& make) {
            make.right.equalTo(*this).offset(-L);
            make.bottom.equalTo(titleLable()->bottomAnchor());
            make.width.equalTo(kRightLabelWidth);
            make.height.equalTo(rightLabel()->font().pointSize());
        });
        rightButton()->makeConstraints([&](ui::ConstraintMaker& make) {
            make.right.equalTo(*this).offset(-L);
            make.bottom.equalTo(*this);
            make.width.equalTo(B);
            make.height.equalTo(B);
        });
        // the hairline is the one exception to the screen's usual thickness
        lineView()->makeConstraints([&](ui::ConstraintMaker& make) {
            make.left.equalTo(*this);
            make.bottom.equalTo(*this);
            make.width.equalTo(screenW());
            // The hairline spans the screen width, not the head's, and is thinner than a point.
            make.height.equalTo(isPlus() ? 0.5 : 0.3);
        });
        return;
    }

    // an unknown placement leaves the bar where it was
    if (m_headVertical <= Bottom) {
        bar->remakeConstraints([&](ui::ConstraintMaker& make) {
            make.left.equalTo(*this).offset(L);
            make.width.equalTo(wb);
            make.height.equalTo(hb);
            if (m_headVertical == Top)
                make.top.equalTo(*this);
            else if (m_headVertical == Centre)
                make.centerY.equalTo(*this);
            else
                make.bottom.equalTo(*this).offset(-kBottomLift);
        });
    }
    // The title, right label and right button all align to the bar's bottom, so moving the bar
    // moves them with it.
    titleLable()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(bar->rightAnchor()).offset(L);
        make.bottom.equalTo(bar->bottomAnchor());
        make.height.equalTo(titleLable()->font().pointSize());
        make.width.equalTo(kTitleWidth);
    });
    // The right label is sized to its text exactly, measured again on each pass.
    const ui::Size text = StringFormat::sizeWithStringFont(rightLabel()->text(), rightLabel()->font());
    rightLabel()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(*this).offset(-L);
        make.bottom.equalTo(bar->bottomAnchor());
        make.width.equalTo(text.width);
        make.height.equalTo(text.height);
    });
    rightButton()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.bottom.equalTo(bar->bottomAnchor());
        // With the label hidden, the button is a square of the headbutton size at the margin.
        // Otherwise it runs from the head's right edge over the text and L on each side: text 40
        // wide and L 10 make a button 60 wide, covering the label that sits 10 in from the edge.
        if (rightLabel()->isHidden()) {
            make.right.equalTo(*this).offset(-L);
            make.width.equalTo(B);
            make.height.equalTo(B);
        } else {
            // the text and a margin on each side of it take the taps
            make.right.equalTo(*this);
            make.width.equalTo(text.width + 2 * L);
            make.height.equalTo(text.height);
        }
    });
}
