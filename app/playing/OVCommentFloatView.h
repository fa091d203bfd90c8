#pragma once

#include <memory>

#include "platform/ui/IndexPath.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
} // namespace ui

// The small menu over a comment's text: "赞" ("已赞" once praised), "回复" and "复制" side
// by side on a background whose point faces the text. It holds no comment logic: its
// owner attaches actions to the three buttons and finds the comment through `index`.
class OVCommentFloatView : public ui::View {
public:
    static constexpr const char* kPraiseTitle = "赞";
    static constexpr const char* kPraisedTitle = "已赞";
    static constexpr const char* kReplyTitle = "回复";
    static constexpr const char* kCopyTitle = "复制";
    static constexpr const char* kUpImage = "comment_float";
    static constexpr const char* kDownImage = "comment_float_down";
    static constexpr double kItemHeight = 36;

    explicit OVCommentFloatView(const ui::Rect& frame);
    ~OVCommentFloatView() override;

    // The praise item selected and titled "已赞", or not and titled "赞".
    void setIsParise(bool praised);
    // true: the menu stands above the text (items at its top); false: below (items at its bottom).
    void setViewDirection(bool above);
    bool viewDirection() const { return m_above; }
    // An item's width: 60 on a 1242 × 2208 screen, 62 on any other.
    static double itemWidth();

    ui::IndexPath index;
    std::shared_ptr<ui::Button> praiseButton;
    std::shared_ptr<ui::Button> commentButton;
    std::shared_ptr<ui::Button> cpButton;
    std::shared_ptr<ui::ImageView> bgImageView;

private:
    void initElementView();
    void layoutElements();
    void placeItems();

    bool m_above = true;
};
