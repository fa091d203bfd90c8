#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class OVHomeWeMediaInfo;
class OVSubTableSectionView;
class TZLabel;

// The header of a self-media account's page: the account's picture blurred as the
// backdrop, the round avatar, name, follower count, description and subscribe button,
// and under them the section header with the video count and the newest / hottest
// switch. It only shows; the page adds the targets and calls the three updates.
class OVWeMediaHeadView : public ui::View {
public:
    explicit OVWeMediaHeadView(const ui::Rect& frame);
    ~OVWeMediaHeadView() override;

    // Shows a page object; nothing changes for none.
    void setContentObject(const std::shared_ptr<OVHomeWeMediaInfo>& info);
    void setSubButtonStatus(bool subscribed);
    // Colours the switch's labels: the chosen list's red, the other black.
    void setRightButtonStatus();

    const std::shared_ptr<OVHomeWeMediaInfo>& info() const { return m_info; }

    std::shared_ptr<ui::ImageView> bgImageView;
    std::shared_ptr<ui::ImageView> iconImageView;
    std::shared_ptr<ui::View> lineView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> subTitleLabel;
    std::shared_ptr<TZLabel> descLabel;
    std::shared_ptr<ui::View> bottomView;
    std::shared_ptr<OVSubTableSectionView> sectionView;
    std::shared_ptr<ui::Button> subButton;

private:
    void configureLayoutConstraints();

    std::shared_ptr<OVHomeWeMediaInfo> m_info;
};
