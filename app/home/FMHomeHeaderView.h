#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
} // namespace ui

class FMHomeHeaderViewDelegate;
class FMRecommendBody;

// The header of an audio recommendation card: a short red bar, the card's title (cut to
// half the header's width when longer) and "更多" at the right over an invisible button
// that tells the delegate. Made at its final width, which its labels are laid out by.
class FMHomeHeaderView : public ui::View {
public:
    explicit FMHomeHeaderView(const ui::Rect& frame);

    void loadSubViews();
    void configureLayoutConstraints();
    // Shows a card (nothing for none).
    void setContentWithfmRecommendBody(const std::shared_ptr<FMRecommendBody>& card);
    // The longest start of the title narrower than half the header's width less 9 points,
    // on one line in the title's font, without an ellipsis.
    std::string catGroupTitle(const std::string& title) const;
    // The button's action: the delegate hears the card.
    void columnClick();

    std::shared_ptr<FMRecommendBody> fmBodyInfo;
    std::weak_ptr<FMHomeHeaderViewDelegate> delegate;
    std::shared_ptr<ui::Button> columnButton;

    std::shared_ptr<ui::View> leftLineView;
    std::shared_ptr<ui::Label> groupNamelabel;
    std::shared_ptr<ui::Label> columnNamelabel;
    std::shared_ptr<ui::View> bottomLineView;

private:
    double limit() const;
    double oneLineWidth(const ui::Label& label, const std::string& text) const;
};
