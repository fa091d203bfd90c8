/*
 * Builds a blue row of quick-share buttons from the platforms the sharing client offers and
 * reports a tap to the delegate with that platform's index. A button's tag is its position in
 * sharesArray, and that is what links a tap to its platform.
 */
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
    // The first button sits hs from the left and each next one is hs + is further, so hs 10 and is
    // 40 give x = 10, 60, 110.
    shareButtons = OVVodSharObject::addButtons(*this, sharesArray, false, hs, hs + is, is, [](ui::Control& sender) {
        // The lambda captures nothing, so it finds the row through the button's superview.
        if (auto* row = dynamic_cast<OVVodShareView*>(sender.superviewPtr()))
            row->shareButtonAction(sender);
    });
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
