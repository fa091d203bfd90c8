/*
 * Builds a white placeholder: an icon over a message, inside a clear block laid out by
 * LoadPlaceholder. A tap recogniser on the whole view passes taps to loadFailRefreshAction, which
 * asks the weakly held delegate to retry once a tap has ended. setFailStyle swaps the icon and the
 * message between the no-network pair and the load-failed pair. removeFailViewTapGesture detaches
 * the recogniser but keeps it in failTap.
 */
#include "app/foundation/OVLoadDataFailView.h"

#include "app/foundation/LoadPlaceholder.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

constexpr const char* kNoNetworkText = "无网络连接，请点击屏幕重试";
constexpr const char* kLoadFailedText = "加载数据失败，请点击屏幕重试";

} // namespace

OVLoadDataFailView::OVLoadDataFailView()
    : OVLoadDataFailView(ui::Rect())
{
}

OVLoadDataFailView::OVLoadDataFailView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::white());

    auto block = std::make_shared<ui::View>();
    block->setBackgroundColor(ui::Color::clear());
    addSubview(block);

    imageView = std::make_shared<ui::ImageView>(ui::Image::named("noNetwork"));
    imageView->setBackgroundColor(ui::Color::clear());
    imageView->setUserInteractionEnabled(true);
    block->addSubview(imageView);

    titleLabel = LoadPlaceholder::makeTitleLabel(kNoNetworkText, LoadPlaceholder::currentMetrics().failFontSize);
    block->addSubview(titleLabel);

    // The action finds its view through the recogniser, so it holds no pointer of its own.
    failTap = std::make_shared<ui::TapGestureRecognizer>([](ui::GestureRecognizer& g) {
        // When the recogniser sits on some other kind of view, the cast gives null and the tap
        // does nothing.
        if (auto* view = dynamic_cast<OVLoadDataFailView*>(g.view()))
            view->loadFailRefreshAction(g);
    });
    addGestureRecognizer(failTap);

    // This has to run after imageView and titleLabel exist, since the layout uses both.
    addConstraintWithSuperView(block);
}

OVLoadDataFailView::~OVLoadDataFailView() = default;

void OVLoadDataFailView::setFailStyle(long style)
{
    // Only exactly 0 picks the no-network look; negative and positive values both pick the
    // load-failed look.
    if (style == 0) {
        imageView->setImage(ui::Image::named("noNetwork"));
        titleLabel->setText(kNoNetworkText);
    } else {
        imageView->setImage(ui::Image::named("failIcon"));
        titleLabel->setText(kLoadFailedText);
    }
}

void OVLoadDataFailView::removeFailViewTapGesture()
{
    if (failTap)
        removeGestureRecognizer(failTap.get());
}

void OVLoadDataFailView::loadFailRefreshAction(ui::GestureRecognizer& gesture)
{
    // Began, changed and other non-ended states are ignored, so each completed tap retries once.
    if (gesture.state() != ui::GestureRecognizerState::Ended)
        return;
    if (auto delegate = loadFailDelegate.lock())
        delegate->freshCurrentRequestByOVLoadDataFailView(*this);
}

void OVLoadDataFailView::addConstraintWithSuperView(const std::shared_ptr<ui::View>& block)
{
    LoadPlaceholder::layout(*this, block, imageView, titleLabel);
}
