#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
} // namespace ui

class ADNormalInfo;

// One banner ad under the detail page's list: the ad's picture within the margins and,
// when the ad asks for it, an outlined tag with its icon text in the picture's bottom
// right corner. The owner adds the picture's tap action.
class OVVodBannerADView : public ui::View {
public:
    explicit OVVodBannerADView(const ui::Rect& frame = ui::Rect());
    ~OVVodBannerADView() override;

    // Shows an ad; the object already shown changes nothing.
    void setAdInfo(const std::shared_ptr<ADNormalInfo>& adInfo);
    const std::shared_ptr<ADNormalInfo>& adInfo() const { return m_adInfo; }
    void updateConstraints() override;

    std::shared_ptr<ui::Button> adImgButton;
    std::shared_ptr<ui::Label> adTagLabel;

private:
    std::shared_ptr<ADNormalInfo> m_adInfo;
};
