#pragma once

#include <memory>
#include <string>

#include "platform/ui/TextView.h"

namespace ui {
class Label;
}

// A text view that shows a placeholder while it holds no text. It listens to the
// text-did-change notice of every text view (none is named) and updates from its own text
// whichever view changed.
class CommentTextView : public ui::TextView {
public:
    static constexpr long kPlaceholderTag = 999;

    explicit CommentTextView(const ui::Rect& frame = ui::Rect());
    ~CommentTextView() override;

    std::string placeholder;
    ui::Color placeholderColor;
    std::shared_ptr<ui::Label> placeHolderLabel;

    void setText(const std::string& text);
    // Shows the placeholder's label when the text is empty, hides it otherwise.
    void textChanged();
    // Makes the placeholder's label on the first pass with a placeholder and keeps it at the back.
    void layoutSubviews() override;

private:
    uint64_t m_observer = 0;
};
