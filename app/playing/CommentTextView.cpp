/*
 * Shows a placeholder label behind the text view's own text while that text is empty. The
 * constructor subscribes to the text-did-change notice, and the destructor unsubscribes with the
 * stored id. Each notice and each setText runs textChanged, which toggles the label's alpha from
 * the current text. layoutSubviews makes the label on the first pass that has a placeholder, then
 * refreshes its text and size on every pass.
 */
#include "app/playing/CommentTextView.h"

#include <algorithm>

#include "platform/base/NotificationCenter.h"
#include "platform/ui/Label.h"

CommentTextView::CommentTextView(const ui::Rect& frame)
    : ui::TextView(frame)
    , placeholderColor(ui::Color::white(2.0 / 3.0))
{
    // Held weakly through the view itself: the observer goes with the view.
    m_observer = base::NotificationCenter::defaultCenter().addObserver(
        ui::kTextViewTextDidChangeNotification, [this](const base::Notification&) { textChanged(); });
}

CommentTextView::~CommentTextView()
{
    // Removing by the id from the constructor stops the callback that captured this from running
    // once the view is gone.
    base::NotificationCenter::defaultCenter().removeObserver(m_observer);
}

void CommentTextView::setText(const std::string& text)
{
    ui::TextView::setText(text);
    // Keeps the label in step with text set from code, whether or not the base posts the notice
    // for it.
    textChanged();
}

void CommentTextView::textChanged()
{
    if (placeholder.empty())
        return;
    // The label is found by its tag, so before the first layout pass has made it this call does
    // nothing.
    if (auto label = viewWithTag(kPlaceholderTag))
        label->setAlpha(text().empty() ? 1 : 0);
}

void CommentTextView::layoutSubviews()
{
    ui::TextView::layoutSubviews();
    if (!placeholder.empty()) {
        if (!placeHolderLabel) {
            // At x 2, y 8 the width is the bounds less 16, floored at 0 (a 320-wide view gives
            // 304). The height stays 0 until sizeToFit.
            placeHolderLabel = std::make_shared<ui::Label>(ui::Rect(2, 8, std::max(0.0, bounds().width() - 16), 0));
            placeHolderLabel->setNumberOfLines(0);
            placeHolderLabel->setFont(font());
            placeHolderLabel->setBackgroundColor(ui::Color::clear());
            placeHolderLabel->setTextColor(placeholderColor);
            placeHolderLabel->setTag(kPlaceholderTag);
            placeHolderLabel->setAlpha(0);
            addSubview(placeHolderLabel);
        }
        placeHolderLabel->setText(placeholder);
        // With numberOfLines 0, sizeToFit grows the height to fit a wrapped placeholder.
        placeHolderLabel->sizeToFit();
        sendSubviewToBack(placeHolderLabel);
        // This only shows the label; hiding it once text arrives is left to textChanged.
        if (text().empty())
            placeHolderLabel->setAlpha(1);
    }
}
