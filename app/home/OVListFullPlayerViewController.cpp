#include "app/home/OVListFullPlayerViewController.h"

#include "app/player/OVPlayerView.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

void OVListFullPlayerViewController::loadView()
{
    ui::ViewController::loadView();
    view()->setBackgroundColor(ui::Color::black());
}

unsigned OVListFullPlayerViewController::supportedInterfaceOrientations() const
{
    return ui::InterfaceOrientationMaskLandscape;
}

ui::InterfaceOrientation OVListFullPlayerViewController::preferredInterfaceOrientationForPresentation() const
{
    const auto turned = ui::interfaceOrientationFor(ui::Orientation::shared().deviceOrientation());
    return ui::isLandscape(turned) ? turned : ui::InterfaceOrientation::LandscapeRight;
}

void OVListFullPlayerViewController::setPlayerView(const std::shared_ptr<OVPlayerView>& player)
{
    m_player = player;
    if (!player)
        return;
    auto shown = player->view();
    shown->removeFromSuperview();
    auto root = view();
    root->addSubview(shown);
    shown->remakeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(root); });
}

void OVListFullPlayerViewController::backAction()
{
    if (auto root = viewIfLoaded())
        if (auto* window = root->window())
            window->setStatusBarHidden(false);
    dismissViewController(false);
}
