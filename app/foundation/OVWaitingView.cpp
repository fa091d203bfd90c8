/*
 * Builds the white loading placeholder: a clear block holding the loadIcon image and a title label
 * from LoadPlaceholder, with the layout of block, icon and label handed to
 * LoadPlaceholder::layout. The default constructor only forwards an empty frame.
 */
#include "app/foundation/OVWaitingView.h"

#include "app/foundation/LoadPlaceholder.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

OVWaitingView::OVWaitingView()
    : OVWaitingView(ui::Rect())
{
}

OVWaitingView::OVWaitingView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::white());

    auto block = std::make_shared<ui::View>();
    block->setBackgroundColor(ui::Color::clear());
    addSubview(block);

    loadingimageview = std::make_shared<ui::ImageView>(ui::Image::named("loadIcon"));
    loadingimageview->setBackgroundColor(ui::Color::clear());
    block->addSubview(loadingimageview);

    loadingLabel = LoadPlaceholder::makeTitleLabel("加载中...", LoadPlaceholder::currentMetrics().waitingFontSize);
    block->addSubview(loadingLabel);

    // Runs last, after the icon and label exist and sit inside the block, since the layout
    // positions all three.
    addConstraintWithSuperView(block);
}

OVWaitingView::~OVWaitingView() = default;

void OVWaitingView::addConstraintWithSuperView(const std::shared_ptr<ui::View>& block)
{
    LoadPlaceholder::layout(*this, block, loadingimageview, loadingLabel);
}
