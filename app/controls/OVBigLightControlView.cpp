/*
 * Builds the lights-off bar's controls and keeps a single process-wide instance of it on the
 * application window. The constructor makes the two time labels, then makeControls creates the
 * buttons and slider, and subViewLayout places all of them. remakeTimeLabelLayout sizes the labels
 * from a fixed sample text and runs again after each time update. resetProgressSlider discards the
 * buttons and slider and builds new ones, so that a new control layer can attach its own actions.
 * The free functions create the bar lazily, attach it to a window each time it is fetched, and
 * show or hide it through alpha and the hidden flag.
 */
#include "app/controls/OVBigLightControlView.h"

#include "app/controls/ControlMetrics.h"
#include "app/controls/VQBottomControllView.h"
#include "app/foundation/GeneralUtils.h"
#include "app/shell/AppDelegate.h"
#include "platform/base/Settings.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <cfloat>

OVBigLightControlView::OVBigLightControlView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::clear());
    // The labels are made here and not in makeControls, so resetProgressSlider keeps them and only
    // rebuilds the buttons and slider.
    timeLabel = playTimeLabel(ui::TextAlignment::Left);
    addSubview(timeLabel);
    durationLabel = playTimeLabel(ui::TextAlignment::Right);
    addSubview(durationLabel);
    makeControls();
    subViewLayout();
}

void OVBigLightControlView::makeControls()
{
    using namespace ControlMetrics;
    // Pause artwork sits on the selected state, and no highlighted image is set for this button.
    playButton = imageButton("light_play", "", "light_pause");
    addSubview(playButton);
    closeLightButton = imageButton("light_close", "light_close");
    addSubview(closeLightButton);
    fullScreenButton = imageButton("light_fullscreen", "light_fullscreen");
    addSubview(fullScreenButton);
    // The slider gets no constraints here; remakeTimeLabelLayout places it between the two labels.
    progressSlider = std::make_shared<VQSlider>();
    addSubview(progressSlider);
}

void OVBigLightControlView::subViewLayout()
{
    using namespace ControlMetrics;
    // The sizes are read from the layout-metrics keys on every call, so a rebuilt bar picks up the
    // current values.
    const double play = key("light_playBottonSize");
    const double button = key("light_bottonSize");
    const double padding = key("light_buttonPadding");
    // The play button anchors the lower row: it sits on the bar's bottom, centred, and the other
    // two buttons are laid against its left and right anchors.
    playButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.width.equalTo(play);
        make.height.equalTo(play);
        make.bottom.equalTo(0.0);
        make.centerX.equalTo(0.0);
    });
    closeLightButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.width.equalTo(button);
        make.height.equalTo(button);
        // The negative offset puts a padding-wide gap between the lights-on button and the left
        // edge of the play button.
        make.right.equalTo(playButton->leftAnchor()).offset(-padding);
        make.centerY.equalTo(playButton->centerYAnchor());
    });
    fullScreenButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.width.equalTo(button);
        make.height.equalTo(button);
        make.left.equalTo(playButton->rightAnchor()).offset(padding);
        make.centerY.equalTo(playButton->centerYAnchor());
    });
    // The labels and slider form the top row and are laid out by the same routine that the time
    // updates rerun.
    remakeTimeLabelLayout();
}

void OVBigLightControlView::remakeTimeLabelLayout()
{
    using namespace ControlMetrics;
    const double height = key("light_labelHeight");
    const double offset = key("light_sliderOffset");
    const double padding = key("light_sliderPadding");
    // the width of "99:99", whatever the labels show
    const double width = GeneralUtils::getTextSizeWithFont(playTimeFont(), FLT_MAX, float(height), "99:99").width;
    // Both labels take the same fixed width, so the slider between them keeps one length whatever
    // the times read.
    timeLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.height.equalTo(height);
        make.width.equalTo(width);
        make.top.equalTo(0.0);
        make.left.equalTo(offset);
    });
    durationLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.height.equalTo(height);
        make.width.equalTo(width);
        make.top.equalTo(0.0);
        // A negative right offset insets the duration label from the bar's right edge by the same
        // amount the left label is inset.
        make.right.equalTo(-offset);
    });
    // The slider spans the gap between the labels, less padding on each side: on a 375-wide bar
    // with offset 10, label width 40 and padding 8, it runs from 58 to 317, which makes it 259
    // wide.
    progressSlider->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.height.equalTo(height);
        make.left.equalTo(timeLabel->rightAnchor()).offset(padding);
        make.right.equalTo(durationLabel->leftAnchor()).offset(-padding);
        make.centerY.equalTo(timeLabel->centerYAnchor());
    });
}

void OVBigLightControlView::updatePlayTime(float time, float duration)
{
    showPlayTime(*timeLabel, *durationLabel, *progressSlider, time, duration);
    remakeTimeLabelLayout();
}

void OVBigLightControlView::updateDurationTime(float duration)
{
    // Only the duration text is taken from playTimeTexts, so the elapsed label and the slider are
    // left as they were.
    durationLabel->setText(playTimeTexts(0, duration).duration);
    remakeTimeLabelLayout();
}

void OVBigLightControlView::resetProgressSlider()
{
    // Each old control is detached and its pointer dropped, so the targets an earlier layer added
    // go with them. makeControls then builds fresh controls, and subViewLayout places everything
    // again, labels included.
    for (auto& view : std::initializer_list<std::shared_ptr<ui::View>>{progressSlider, playButton, closeLightButton,
                                                                       fullScreenButton})
        view->removeFromSuperview();
    progressSlider.reset();
    playButton.reset();
    closeLightButton.reset();
    fullScreenButton.reset();
    makeControls();
    subViewLayout();
}

namespace BigLightControl {

namespace {

// The function-local static holds the one bar for the process. It stays empty until bigControlView
// first runs.
std::shared_ptr<OVBigLightControlView>& holder()
{
    static std::shared_ptr<OVBigLightControlView> bar;
    return bar;
}

std::shared_ptr<ui::Window> appWindow()
{
    // The app delegate's window is preferred, and the main screen's main window is the fallback.
    if (auto app = AppDelegate::shared(); app && app->window)
        return app->window;
    return ui::Screen::main().mainWindow();
}

// The bar sits on the application window once there is one.
void putOnWindow(OVBigLightControlView& bar)
{
    // A bar that already has a superview is left where it is. If there is no window yet, the bar
    // stays detached and the next fetch tries again.
    if (bar.superview())
        return;
    if (auto window = appWindow())
        window->addSubview(std::static_pointer_cast<ui::View>(bar.shared_from_this()));
}

} // namespace

std::shared_ptr<OVBigLightControlView> bigControlView()
{
    auto& bar = holder();
    if (!bar) {
        using namespace ControlMetrics;
        const double height = key("light_controlHeightHeight");
        // The bar's bottom sits the offset above the screen's bottom: with a long side of 667, a
        // height of 80 and an offset of 20, y is 567.
        const double y = longSide() - height - key("light_controlOffset");
        bar = std::make_shared<OVBigLightControlView>(ui::Rect(0, y, shortSide(), height));
        bar->setHidden(true);
        bar->setAlpha(0);
    }
    // This runs on every fetch, so a bar made before any window existed is attached later.
    putOnWindow(*bar);
    return bar;
}

void showBigControlView(bool animated)
{
    auto bar = bigControlView();
    if (!bar->isHidden())
        return;
    if (auto parent = bar->superview())
        parent->bringSubviewToFront(bar);
    bar->setHidden(false);
    if (animated) {
        // Alpha is reset to 0 first so the fade always starts from transparent.
        bar->setAlpha(0);
        ui::View::animate(0.5, [&] { bar->setAlpha(1); });
    } else {
        bar->setAlpha(1);
    }
}

void hiddenBigControlView(bool animated)
{
    auto bar = bigControlView();
    if (bar->isHidden())
        return;
    if (!animated) {
        bar->setHidden(true);
        bar->setAlpha(0);
        return;
    }
    // The completion holds only a weak reference, and it sets the hidden flag only if the fade ran
    // to its end.
    std::weak_ptr<OVBigLightControlView> weak = bar;
    ui::View::animate(
        0.5, [&] { bar->setAlpha(0); },
        [weak](bool finished) {
            if (auto view = weak.lock(); view && finished)
                view->setHidden(true);
        });
}

bool isCloseLightOn()
{
    // The setting reads true when it has never been stored.
    return base::Settings::standard().getBool("closelight", true);
}

} // namespace BigLightControl
