#pragma once

#include <memory>

#include "app/playing/FMAudioParts.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
}

// The bar under the audio player: download on the left, favourite in the middle and share
// on the right, at the same gap on either side, with a hairline along the top. The owner
// adds the actions and sets the selected states (kept offline, among the favourites).
class FMPlayerToolView : public ui::View, public FMPlayerTools {
public:
    explicit FMPlayerToolView(const ui::Rect& frame);
    ~FMPlayerToolView() override;
    static std::shared_ptr<FMPlayerToolView> initWithFrame(const ui::Rect& frame);

    // The gap between the favourite button and each of the others.
    static double gap();

    std::shared_ptr<ui::View> lineView();
    std::shared_ptr<ui::Button> downLoadButton() override;
    std::shared_ptr<ui::Button> collectButton() override;
    std::shared_ptr<ui::Button> shareButton() override;
    std::shared_ptr<ui::View> barView() override;

private:
    void build();

    std::shared_ptr<ui::View> m_lineView;
    std::shared_ptr<ui::Button> m_downLoadButton;
    std::shared_ptr<ui::Button> m_collectButton;
    std::shared_ptr<ui::Button> m_shareButton;
};
