#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class Image;
class ImageView;
class Label;
} // namespace ui

// An empty list's view on white: a picture with a title and a subtitle under it, centred.
// The default layout sizes the picture by the layout metrics; the all-comment layout uses
// fixed sizes.
class NoContentView : public ui::View {
public:
    // The default layout.
    explicit NoContentView(const ui::Rect& frame = ui::Rect());
    // The all-comment layout.
    static std::shared_ptr<NoContentView> initWithFrameWithIsAllComment(const ui::Rect& frame);
    ~NoContentView() override;

    // Fills the view and asks for a constraint pass.
    void getNoContentImage(std::shared_ptr<ui::Image> image, const std::string& title, const std::string& subTitle);

    void updateNewConstraints();
    void updateAllConstraints();
    void updateConstraints() override;

    bool isAllComment() const { return m_isAllComment; }

    std::shared_ptr<ui::ImageView> noneListBGImageView;
    std::shared_ptr<ui::Label> noneListTitleLabel;
    std::shared_ptr<ui::Label> noneListSubTitleLabel;

private:
    NoContentView(const ui::Rect& frame, bool allComment);
    void placeDefaultTitle();

    bool m_isAllComment = false;
};
