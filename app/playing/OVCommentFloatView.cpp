/*
 * Builds the comment menu: a stretched background image and three equal title buttons laid left to
 * right. The constructor creates the parts, then layoutElements pins the background to all four
 * edges and placeItems lines up praise, reply and copy. setViewDirection swaps the background
 * image and re-places the items against the top or the bottom edge. setIsParise only retitles and
 * selects the praise item.
 */
#include "app/playing/OVCommentFloatView.h"

#include "app/playing/DetailViewParts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/gfx/Image.h"

using namespace DetailViewParts;

namespace {

// Clear button with a white centred title; with titleWhenPressed the highlighted state shows the
// same title.
std::shared_ptr<ui::Button> floatMenuItem(const char* title, bool titleWhenPressed)
{
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    button->setBackgroundColor(ui::Color::clear());
    button->setTitle(std::string(title), ui::ControlStateNormal);
    if (titleWhenPressed)
        button->setTitle(std::string(title), ui::ControlStateHighlighted);
    button->setTitleColor(ui::Color::white(), ui::ControlStateNormal);
    button->setTitleColor(ui::Color::white(), ui::ControlStateHighlighted);
    button->titleLabel()->setFont(avenirMedium(14));
    button->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    return button;
}

} // namespace

OVCommentFloatView::OVCommentFloatView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::clear());
    initElementView();
    layoutElements();
}

OVCommentFloatView::~OVCommentFloatView() = default;

// Three items at 62 make the row 186 points wide; at 60 they make it 180.
double OVCommentFloatView::itemWidth()
{
    return isLarge() ? 60 : 62;
}

void OVCommentFloatView::initElementView()
{
    bgImageView = std::make_shared<ui::ImageView>();
    addSubview(bgImageView);
    // Pressed, the praise item keeps its normal title ("已赞" once praised).
    praiseButton = floatMenuItem(kPraiseTitle, false);
    praiseButton->setTitle(std::string(kPraisedTitle), ui::ControlStateSelected);
    praiseButton->setTitleColor(ui::Color::white(), ui::ControlStateSelected);
    addSubview(praiseButton);
    commentButton = floatMenuItem(kReplyTitle, true);
    addSubview(commentButton);
    cpButton = floatMenuItem(kCopyTitle, true);
    addSubview(cpButton);
}

void OVCommentFloatView::layoutElements()
{
    // Starts with the upward image because m_above starts true.
    bgImageView->setImage(ui::Image::named(kUpImage));
    bgImageView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(*this);
        make.left.equalTo(*this);
        make.bottom.equalTo(*this);
        make.right.equalTo(*this);
    });
    placeItems();
}

void OVCommentFloatView::placeItems()
{
    const double w = itemWidth();
    ui::View* previous = nullptr;
    // Chains the items: the first at the left edge, each next at the right of the previous one; at
    // width 62 they begin at x 0, 62 and 124.
    for (const auto& item : {praiseButton, commentButton, cpButton}) {
        item->remakeConstraints([&](ui::ConstraintMaker& make) {
            make.width.equalTo(w);
            make.height.equalTo(kItemHeight);
            // Above, the 36-point items hug the top; below, the bottom. Any extra height of the
            // view lies on the other side.
            if (m_above)
                make.top.equalTo(*this);
            else
                make.bottom.equalTo(*this);
            if (previous)
                make.left.equalTo(previous->rightAnchor());
            else
                make.left.equalTo(*this);
        });
        previous = item.get();
    }
}

void OVCommentFloatView::setIsParise(bool praised)
{
    praiseButton->setSelected(praised);
    // The normal title changes too, because the pressed praise item shows its normal title.
    praiseButton->setTitle(std::string(praised ? kPraisedTitle : kPraiseTitle), ui::ControlStateNormal);
}

void OVCommentFloatView::setViewDirection(bool above)
{
    m_above = above;
    bgImageView->setImage(ui::Image::named(above ? kUpImage : kDownImage));
    placeItems();
    // Asks for a new layout pass so the remade constraints take effect.
    setNeedsLayout();
}
