/*
 * Builds the pieces of a keyword grid: a cell whose chip button is pinned inside the content view
 * by fixed insets, a section head that stretches a section head view over itself, and a foot that
 * lays a grey strip along its bottom. Each getter makes its view on first call and returns that
 * same view afterwards, so the constructors, which call them first, decide where the views sit.
 */
#include "app/search/OVSearchKeyCell.h"

#include "app/foundation/GeneralUtils.h"
#include "app/search/OVSectionHeadView.h"
#include "app/search/SearchLook.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"

using namespace SearchLook;

OVSearchKeyCell::OVSearchKeyCell(const ui::Rect& frame)
    : ui::CollectionViewCell(frame)
{
    contentView()->setBackgroundColor(ui::Color::white());
    auto button = keyWordBotton();
    contentView()->addSubview(button);
    // The button keeps these gaps from every edge, so a chip is the cell's size less twice each
    // inset.
    const double across = key("search_item_horicenspace");
    const double down = key("search_item_verticalspace");
    button->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*contentView()).offset(across);
        make.right.equalTo(*contentView()).offset(-across);
        make.top.equalTo(*contentView()).offset(down);
        make.bottom.equalTo(*contentView()).offset(-down);
    });
}

OVSearchKeyCell::~OVSearchKeyCell() = default;

std::shared_ptr<ui::Button> OVSearchKeyCell::keyWordBotton()
{
    if (!m_keyWordBotton) {
        m_keyWordBotton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        // Both states get the same colour, so a press leaves the title's colour unchanged.
        m_keyWordBotton->setTitleColor(rgb(38, 38, 38), ui::ControlStateNormal);
        m_keyWordBotton->setTitleColor(rgb(38, 38, 38), ui::ControlStateHighlighted);
        m_keyWordBotton->titleLabel()->setFont(GeneralUtils::getSystemFontWith(isPlus() ? 16 : 14, false));
        // semicircular ends
        m_keyWordBotton->setCornerRadius((key("search_item_Height") - 2 * key("search_item_verticalspace")) / 2);
        m_keyWordBotton->setBorderWidth(0.5);
        m_keyWordBotton->setBorderColor(rgb(226, 226, 226));
    }
    return m_keyWordBotton;
}

void OVSearchKeyCell::setKeyWord(const std::optional<std::string>& keyWord)
{
    // The title is set only when the keyword differs, which skips the work when a reused cell gets
    // the same keyword again. Hiding is decided every time, so an absent or empty keyword hides
    // the chip whatever title it had.
    const bool changed = keyWord != m_keyWord;
    m_keyWord = keyWord;
    if (changed)
        keyWordBotton()->setTitle(keyWord, ui::ControlStateNormal);
    keyWordBotton()->setHidden(!keyWord || keyWord->empty());
}

OVSearchSectionHeadView::OVSearchSectionHeadView(const ui::Rect& frame)
    : ui::CollectionReusableView(frame)
{
    setBackgroundColor(ui::Color::white());
    auto head = headView();
    addSubview(head);
    head->makeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(*this); });
}

OVSearchSectionHeadView::~OVSearchSectionHeadView() = default;

std::shared_ptr<OVSectionHeadView> OVSearchSectionHeadView::headView()
{
    if (!m_headView)
        m_headView = std::make_shared<OVSectionHeadView>(ui::Rect());
    return m_headView;
}

OVSearchSectionFootView::OVSearchSectionFootView(const ui::Rect& frame)
    : ui::CollectionReusableView(frame)
{
    setBackgroundColor(ui::Color::white());
    auto gray = grayView();
    addSubview(gray);
    gray->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.right.equalTo(*this);
        make.bottom.equalTo(*this);
        // Only this strip is grey; the space above it stays white, the foot's own colour.
        make.height.equalTo(key("search_search_footgrayHeight"));
    });
}

OVSearchSectionFootView::~OVSearchSectionFootView() = default;

std::shared_ptr<ui::View> OVSearchSectionFootView::grayView()
{
    if (!m_grayView) {
        m_grayView = std::make_shared<ui::View>();
        m_grayView->setBackgroundColor(rgb(238, 238, 238));
    }
    return m_grayView;
}
