#include "app/playing/OVVodShareView.h"

#include "app/playing/DetailViewParts.h"
#include "app/playing/OVVodSharObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"

using namespace DetailViewParts;

OVVodShareView::OVVodShareView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::rgba255(0, 0, 255));
    sharesArray = OVVodSharObject::quickShareItems();
    const double hs = key("player_share_hsp");
    const double is = key("player_share_iconwh");
    for (size_t i = 0; i < sharesArray.size(); ++i) {
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        button->setTag(static_cast<long>(i));
        button->setImage(ui::Image::named(sharesArray[i]->iconName), ui::ControlStateNormal);
        button->addTarget(
            [](ui::Control& sender) {
                if (auto* row = dynamic_cast<OVVodShareView*>(sender.superviewPtr()))
                    row->shareButtonAction(sender);
            },
            ui::ControlEventTouchUpInside);
        addSubview(button);
        button->makeConstraints([&](ui::ConstraintMaker& make) {
            make.left.equalTo(*this).offset(hs + (hs + is) * static_cast<double>(i));
            make.centerY.equalTo(*this);
            make.width.equalTo(is);
            make.height.equalTo(is);
        });
        shareButtons.push_back(button);
    }
}

OVVodShareView::~OVVodShareView() = default;

void OVVodShareView::shareButtonAction(ui::Control& sender)
{
    const long index = sender.tag();
    if (index < 0 || static_cast<size_t>(index) >= sharesArray.size())
        return;
    const unsigned long platForm = sharesArray[static_cast<size_t>(index)]->platForm;
    if (auto delegate = vodShareDelegate.lock())
        delegate->vodShareView(*this, platForm);
}
