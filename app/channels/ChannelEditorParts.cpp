/*
 * Builds the chrome that both channel editor screens share and switches the navigation
 * controller's swipe-back off and on. buildTopBar paints the screen's view and a 64-point bar the
 * same grey, and puts the close button at the bar's right end. holdPanBack and releasePanBack work
 * as a pair: the first takes the app controller's own recognizer off its view, and the second puts
 * that same recognizer back.
 */
#include "app/channels/ChannelEditorParts.h"

#include <algorithm>

#include "app/shell/OVNavController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ViewController.h"

namespace ChannelEditorParts {

namespace {

constexpr double kBarHeight = 64;
constexpr double kCloseSide = 44;

ui::Color editorGrey()
{
    return ui::Color::rgba255(246, 246, 246);
}

} // namespace

double barHeight()
{
    return kBarHeight;
}

std::shared_ptr<ui::Button> buildTopBar(ui::ViewController& screen, std::function<void()> closeAction)
{
    auto root = screen.view();
    root->setBackgroundColor(editorGrey());
    const double width = root->bounds().width();
    auto bar = std::make_shared<ui::View>(ui::Rect(0, 0, width, kBarHeight));
    bar->setBackgroundColor(editorGrey());
    bar->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    root->addSubview(bar);
    auto close = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    // The button is a 44-point square flush with the right edge. It starts at y 20, and 20 plus 44
    // ends exactly at the bar's 64-point bottom; the flexible left margin keeps it there when the
    // width changes.
    close->setFrame(ui::Rect(width - kCloseSide, 20, kCloseSide, kCloseSide));
    close->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin);
    close->setBackgroundColor(ui::Color::clear());
    close->setImage(ui::Image::named("closeIcon"), ui::ControlStateNormal);
    close->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    // Insets of 12.5 + 12.5 and 9 + 16 leave the image a 19 by 19 area, set left of the button's
    // centre.
    close->setImageEdgeInsets(ui::EdgeInsets{12.5, 9, 12.5, 16});
    close->addTarget([action = std::move(closeAction)](ui::Control&) { action(); }, ui::ControlEventTouchUpInside);
    bar->addSubview(close);
    return close;
}

void holdPanBack(ui::ViewController& screen)
{
    auto nav = std::dynamic_pointer_cast<OVNavController>(screen.navigationController());
    // The recognizer is removed by raw pointer while the controller keeps owning it, so
    // releasePanBack can attach the same object again.
    if (nav && nav->recognizer)
        nav->view()->removeGestureRecognizer(nav->recognizer.get());
}

void releasePanBack(ui::ViewController& screen)
{
    auto nav = std::dynamic_pointer_cast<OVNavController>(screen.navigationController());
    if (!nav || !nav->recognizer)
        return;
    const auto& attached = nav->view()->gestureRecognizers();
    // It is attached only when absent, so a second release, or a release without a hold, never
    // adds it twice.
    if (std::find(attached.begin(), attached.end(), nav->recognizer) == attached.end())
        nav->view()->addGestureRecognizer(nav->recognizer);
}

} // namespace ChannelEditorParts
