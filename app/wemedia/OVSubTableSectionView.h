#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class OVHomeWeMediaInfo;

// The one-line section header of the self-media lists: a red mark and a title on the
// left; by style a video count beside the title and, on the right, a link label ("更多",
// "全部") or the "最新" | "最热" pair, with a transparent button over the right-hand labels
// to which the owner adds its action. The owner gives the header its white.
class OVSubTableSectionView : public ui::View {
public:
    // 0 a self-media page's videos, 1 recommended, 2 editors' picks, any other the
    // subscriptions (no lines at the top, nothing on the right).
    OVSubTableSectionView(const ui::Rect& frame, unsigned long style);
    ~OVSubTableSectionView() override;

    // Style 0: the page's video count, with the newest / hottest pair when it has one.
    void setContentWithObject(const std::shared_ptr<OVHomeWeMediaInfo>& info);
    // Hides the newest / hottest pair, its divider and its button.
    void setNewAndHotHidden();

    unsigned long style() const { return m_style; }
    const std::shared_ptr<OVHomeWeMediaInfo>& homeWeMediaInfo() const { return m_homeWeMediaInfo; }

    std::shared_ptr<ui::View> smallView;
    std::shared_ptr<ui::View> topLineView;
    std::shared_ptr<ui::View> bottomLineView;
    std::shared_ptr<ui::ImageView> splitLineView;
    std::shared_ptr<ui::Button> rightButton;
    std::shared_ptr<ui::Label> newestLabel;
    std::shared_ptr<ui::Label> hotLabel;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> subTitleLabel;

private:
    void applyStyle();
    void configureLayoutConstraints();
    void setPairHidden(bool hidden);

    unsigned long m_style = 0;
    std::shared_ptr<OVHomeWeMediaInfo> m_homeWeMediaInfo;
};
