#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {

class Label;
class ImageView;
class Button;

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };

// A row of a table: a content view for the row's subviews (the default style also has a
// text label, a detail label and an image view, made on first use), an accessory at the
// right end, a selection style, a separator along the bottom and a reuse identifier.
// Subviews added to the cell itself sit above the content view.
class TableViewCell : public View {
public:
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = "");
    ~TableViewCell() override;

    TableViewCellStyle style() const { return m_style; }
    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }

    // Holds the row's own subviews; fills the cell left of the accessory.
    std::shared_ptr<View> contentView() const { return m_contentView; }
    std::shared_ptr<Label> textLabel();
    std::shared_ptr<Label> detailTextLabel();
    std::shared_ptr<ImageView> imageView();

    TableViewCellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(TableViewCellSelectionStyle style);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated = false);

    TableViewCellAccessoryType accessoryType() const { return m_accessoryType; }
    void setAccessoryType(TableViewCellAccessoryType type);
    // A view of the app's in place of the standard accessory.
    std::shared_ptr<View> accessoryView() const { return m_accessoryView; }
    void setAccessoryView(const std::shared_ptr<View>& view);

    // Left and right insets of the separator line.
    const EdgeInsets& separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(const EdgeInsets& inset);

    // Called when the table hands the cell out again; overriders call the base.
    virtual void prepareForReuse();

    void layoutSubviews() override;
    void draw(GraphicsContext& ctx, const Rect& rect) override;

    // --- used by the table --------------------------------------------------------------
    void setSeparatorShown(bool shown, const Color& color);
    // How far the row is swiped open to the left (its delete button shows in that room).
    double swipeOffset() const { return m_swipeOffset; }
    void setSwipeOffset(double offset);
    std::shared_ptr<Button> deleteButton() const { return m_deleteButton; }
    void setDeleteButton(const std::shared_ptr<Button>& button);

    static constexpr double kAccessoryWidth = 33;
    static constexpr double kDefaultHeight = 44;

private:
    void updateSelectionBackground();

    TableViewCellStyle m_style;
    std::string m_reuseIdentifier;
    std::shared_ptr<View> m_contentView;
    std::shared_ptr<View> m_selectionBackground;
    std::shared_ptr<View> m_separator;
    std::shared_ptr<Label> m_textLabel;
    std::shared_ptr<Label> m_detailTextLabel;
    std::shared_ptr<ImageView> m_imageView;
    std::shared_ptr<View> m_accessoryView;
    std::shared_ptr<Button> m_deleteButton;
    TableViewCellSelectionStyle m_selectionStyle = TableViewCellSelectionStyle::Default;
    TableViewCellAccessoryType m_accessoryType = TableViewCellAccessoryType::None;
    EdgeInsets m_separatorInset{0, 15, 0, 0};
    bool m_selected = false;
    bool m_highlighted = false;
    double m_swipeOffset = 0;
};

} // namespace ui
