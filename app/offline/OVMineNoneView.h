#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// What a list of the user's own shows when it has nothing: a picture and a grey line. The
// type picks them: 0 subscriptions, 1 history, 2 offline cache, 3 favourites.
class OVMineNoneView : public ui::View {
public:
    explicit OVMineNoneView(const ui::Rect& frame = ui::Rect());
    ~OVMineNoneView() override;

    std::shared_ptr<ui::Label> noTitleLabel();
    std::shared_ptr<ui::ImageView> noImgView();

    unsigned long noneType() const { return m_noneType; }
    void setNoneType(unsigned long type);

private:
    unsigned long m_noneType = 0;
    std::shared_ptr<ui::Label> m_noTitleLabel;
    std::shared_ptr<ui::ImageView> m_noImgView;
};
