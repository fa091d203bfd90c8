#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {

// A view a collection hands out and takes back by reuse identifier: cells, and the
// supplementary views (section headers and footers).
class CollectionReusableView : public View {
public:
    CollectionReusableView();
    explicit CollectionReusableView(const Rect& frame);
    ~CollectionReusableView() override;

    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    // Called when the collection hands the view out again; overriders call the base.
    virtual void prepareForReuse() { }

    // Set by the collection when it makes the view.
    void setReuseIdentifier(std::string identifier) { m_reuseIdentifier = std::move(identifier); }

private:
    std::string m_reuseIdentifier;
};

// An item of a collection: a content view for the item's subviews, optional background
// views for the normal and selected looks, and the selected and highlighted states.
class CollectionViewCell : public CollectionReusableView {
public:
    CollectionViewCell();
    explicit CollectionViewCell(const Rect& frame);
    ~CollectionViewCell() override;

    std::shared_ptr<View> contentView() const { return m_contentView; }
    std::shared_ptr<View> backgroundView() const { return m_backgroundView; }
    void setBackgroundView(const std::shared_ptr<View>& view);
    std::shared_ptr<View> selectedBackgroundView() const { return m_selectedBackgroundView; }
    void setSelectedBackgroundView(const std::shared_ptr<View>& view);

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    void init();
    void updateBackgrounds();
    std::shared_ptr<View> m_contentView;
    std::shared_ptr<View> m_backgroundView;
    std::shared_ptr<View> m_selectedBackgroundView;
    bool m_selected = false;
    bool m_highlighted = false;
};

} // namespace ui
