/*
 * Builds the cell's view stack: a content view added at construction, and optional background and
 * selected-background views inserted behind it. Selected and highlighted state both feed
 * updateBackgrounds, which shows the selected background for either. layoutSubviews stretches all
 * three views over the cell's bounds.
 */
#include "platform/ui/CollectionViewCell.h"

namespace ui {

CollectionReusableView::CollectionReusableView() = default;

CollectionReusableView::CollectionReusableView(const Rect& frame)
    : View(frame)
{
}

CollectionReusableView::~CollectionReusableView() = default;

CollectionViewCell::CollectionViewCell()
{
    init();
}

CollectionViewCell::CollectionViewCell(const Rect& frame)
    : CollectionReusableView(frame)
{
    init();
}

CollectionViewCell::~CollectionViewCell() = default;

void CollectionViewCell::init()
{
    // Sized from the bounds at construction, which may be zero; layoutSubviews resizes it.
    m_contentView = std::make_shared<View>(Rect(0, 0, bounds().width(), bounds().height()));
    m_contentView->setDebugName("contentView");
    addSubview(m_contentView);
}

void CollectionViewCell::setBackgroundView(const std::shared_ptr<View>& view)
{
    // The old view is detached before it is replaced, and passing null just removes it.
    if (m_backgroundView)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = view;
    updateBackgrounds();
}

void CollectionViewCell::setSelectedBackgroundView(const std::shared_ptr<View>& view)
{
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->removeFromSuperview();
    m_selectedBackgroundView = view;
    updateBackgrounds();
}

void CollectionViewCell::updateBackgrounds()
{
    // behind the content: the background, then the selected background over it
    if (m_selectedBackgroundView) {
        if (m_selectedBackgroundView->superviewPtr() != this)
            insertSubview(m_selectedBackgroundView, 0);
        // Shown while the cell is either selected or highlighted, so touch feedback and selection
        // share one look.
        m_selectedBackgroundView->setHidden(!(m_selected || m_highlighted));
    }
    // Inserted at index 0 after the selected background, so when both are new the plain background
    // ends lowest.
    if (m_backgroundView && m_backgroundView->superviewPtr() != this)
        insertSubview(m_backgroundView, 0);
    setNeedsLayout();
}

void CollectionViewCell::setSelected(bool selected)
{
    // Unchanged states return early and do no view work.
    if (selected == m_selected)
        return;
    m_selected = selected;
    updateBackgrounds();
}

void CollectionViewCell::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    updateBackgrounds();
}

void CollectionViewCell::prepareForReuse()
{
    // Clears the selected and highlighted states so a dequeued cell starts plain. The collection
    // reapplies selection in tile.
    CollectionReusableView::prepareForReuse();
    setSelected(false);
    setHighlighted(false);
}

void CollectionViewCell::layoutSubviews()
{
    View::layoutSubviews();
    Rect r(0, 0, bounds().width(), bounds().height());
    m_contentView->setFrame(r);
    if (m_backgroundView)
        m_backgroundView->setFrame(r);
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->setFrame(r);
}

} // namespace ui
