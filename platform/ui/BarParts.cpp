/*
 * Styles a bar's background view, optional background picture and hairline from a BarLook, for
 * both navigation bars and tab bars.
 */
#include "platform/ui/BarParts.h"

#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

namespace ui::barparts {

namespace {
const Color kDefaultBarColor = Color::rgba255(248, 248, 248);
} // namespace

void layoutBackground(View& background, std::shared_ptr<ImageView>& pictureView, View& hairline, const BarLook& look,
                      double width, double edgeY, bool above)
{
    // A tint is used as given, alpha included; only the default colour is made translucent, giving
    // rgb 248,248,248 at alpha 0.95.
    Color bar = look.tint.value_or(kDefaultBarColor);
    if (look.translucent && !look.tint)
        bar = bar.withAlpha(0.95);
    // With a picture, the background view turns clear so the picture shows; the picture view is
    // made once and kept across calls through the caller's pointer.
    background.setBackgroundColor(look.backgroundImage ? Color::clear() : bar);
    if (look.backgroundImage) {
        if (!pictureView) {
            pictureView = std::make_shared<ImageView>();
            pictureView->setUserInteractionEnabled(false);
            background.addSubview(pictureView);
        }
        pictureView->setImage(look.backgroundImage);
        pictureView->setFrame(background.bounds());
    }
    // A picture view left from an earlier look with a picture is hidden, not removed.
    if (pictureView)
        pictureView->setHidden(!look.backgroundImage);
    // The default hairline is 0.5 points high; a shadow picture supplies its own height and its
    // top-left pixel colour, and a picture with no area hides the line. With edgeY 44 and above
    // false the frame spans y 44 to 44.5.
    double height = 0.5;
    if (look.shadowImage) {
        Size s = look.shadowImage->size();
        height = s.height;
        hairline.setHidden(s.width <= 0 || s.height <= 0);
        hairline.setBackgroundColor(look.shadowImage->colorAt(0, 0));
    } else {
        hairline.setHidden(false);
        hairline.setBackgroundColor(Color::black().withAlpha(0.3));
    }
    hairline.setFrame(Rect(0, above ? edgeY - height : edgeY, width, height));
}

} // namespace ui::barparts
