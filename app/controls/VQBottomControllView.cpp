/*
 * Builds the bottom control bar under the picture and formats its play times. Free functions turn
 * a position and a duration into slider progress and time texts, and build the time labels. The
 * view creates its buttons, slider and labels, chooses which ones show from the play item's model
 * type and full-screen state in resetPlayerModel, and pins them in subViewLayout. Each time update
 * rewrites the texts and then re-pins the labels, whose width depends on whether the position text
 * is longer than five characters.
 */
#include "app/controls/VQBottomControllView.h"

#include "app/controls/ControlMetrics.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/StringFormat.h"
#include "app/player/PlayItemInfo.h"
#include "platform/ui/Constraint.h"

#include <cfloat>
#include <cmath>

namespace {

// Width of a sample time text in the labels' font, rounded up.
double sampleWidth(const char* sample)
{
    // Measured with unlimited width and a height of one point size, then rounded up to whole
    // points.
    const auto font = playTimeFont();
    return std::ceil(GeneralUtils::getTextSizeWithFont(font, FLT_MAX, float(font.pointSize()), sample).width);
}

int64_t wholeSeconds(double seconds)
{
    // NaN, infinite, zero and negative values all give 0; other values truncate, so 59.9 becomes
    // 59.
    if (!std::isfinite(seconds) || seconds <= 0)
        return 0;
    return int64_t(seconds);
}

} // namespace

PlayTimeTexts playTimeTexts(float time, float duration)
{
    PlayTimeTexts texts;
    // A negative position is clamped to 0 before use.
    const double p = std::max(double(time), 0.0);
    const double d = duration;
    // Progress is set only for a finite positive duration and a finite position; for example, 30
    // of 120 seconds gives 0.25.
    if (std::isfinite(d) && d > 0 && std::isfinite(p))
        texts.progress = p / d;
    // The duration, not the position, chooses the hour format: with a 4000-second duration, even a
    // 65-second position uses it. The duration text always uses the plain format.
    texts.position = (std::isfinite(d) && int64_t(d / 3600) >= 1)
        ? StringFormat::stringFormattedTimeWithHourFromSeconds(wholeSeconds(p))
        : StringFormat::stringFormattedTimeFromSeconds(wholeSeconds(p));
    texts.duration = StringFormat::stringFormattedTimeFromSeconds(wholeSeconds(d));
    return texts;
}

void showPlayTime(ui::Label& position, ui::Label& duration, ui::Slider& slider, float time, float seconds)
{
    const auto texts = playTimeTexts(time, seconds);
    slider.setValue(texts.progress);
    position.setText(texts.position);
    duration.setText(texts.duration);
}

ui::Font playTimeFont()
{
    return GeneralUtils::getSystemFontWith(float(ControlMetrics::byClass(12.0, 11.0, 11.0)), false);
}

std::shared_ptr<ui::Label> playTimeLabel(ui::TextAlignment alignment)
{
    auto label = std::make_shared<ui::Label>();
    label->setTextColor(ui::Color::white());
    label->setTextAlignment(alignment);
    label->setText("00:00");
    label->setFont(playTimeFont());
    return label;
}

VQBottomControllView::VQBottomControllView()
{
    using namespace ControlMetrics;
    setClipsToBounds(true);
    bgImgView = std::make_shared<ui::ImageView>(ui::Image::named("OVPlayer_bottom_bg"));
    bgImgView->setBackgroundColor(ui::Color::clear());
    timeLabel = playTimeLabel(ui::TextAlignment::Left);
    durationLabel = playTimeLabel(ui::TextAlignment::Right);
    // The VR buttons show their select image both when highlighted and when selected; the motion
    // button starts selected.
    vrGlassButton = imageButton("OVPlayer_vrglass", "OVPlayer_vrglass_select", "OVPlayer_vrglass_select");
    vrMotionButton = imageButton("OVPlayer_vrmotion", "OVPlayer_vrmotion_select", "OVPlayer_vrmotion_select");
    vrMotionButton->setSelected(true);
    fullScreenButton = imageButton("OVPlayer_fullScreen", "OVPlayer_fullScreen_select");
    changeRateButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    changeRateButton->setTitle("高清", ui::ControlStateNormal);
    changeRateButton->setTitle("高清", ui::ControlStateSelected);
    changeRateButton->titleLabel()->setFont(GeneralUtils::getSystemFontWith(14, false));
    changeRateButton->setBackgroundColor(ui::Color::clear());
    changeRateButton->setTitleColor(ui::Color::white(), ui::ControlStateNormal);
    changeRateButton->setTitleColor(ui::Color::rgba255(245, 67, 67), ui::ControlStateHighlighted);
    changeRateButton->setTitleColor(ui::Color(0.5, 0.5, 0.5, 1), ui::ControlStateDisabled);
    changeRateButton->setExclusiveTouch(false);
    progressSlider = std::make_shared<VQSlider>();
    for (auto& view : std::initializer_list<std::shared_ptr<ui::View>>{bgImgView, timeLabel, durationLabel,
                                                                       vrGlassButton, vrMotionButton, fullScreenButton,
                                                                       changeRateButton, progressSlider})
        addSubview(view);
    // Applies the portrait visibility before the first layout, which reads the change-rate
    // button's visibility.
    setIsFullScreen(false);
    subViewLayout();
}

VQBottomControllView::~VQBottomControllView()
{
    progressSlider->removeFromSuperview();
}

void VQBottomControllView::setIsFullScreen(bool fullScreen)
{
    m_isFullScreen = fullScreen;
    resetPlayerModel();
}

void VQBottomControllView::resetPlayerModel()
{
    const int k = PlayItemInfo::shareObject()->modelType();
    const bool audioOnly = PlayItemInfo::shareObject()->isAudioMode;
    // The time labels and the slider always show or hide together.
    auto setTimes = [&](bool hidden) {
        timeLabel->setHidden(hidden);
        durationLabel->setHidden(hidden);
        progressSlider->setHidden(hidden);
    };
    if (!m_isFullScreen) {
        fullScreenButton->setHidden(false);
        changeRateButton->setHidden(true);
        vrGlassButton->setHidden(true);
        vrMotionButton->setHidden(true);
        // Outside full screen, the full-screen button is the only button shown. Types 2 and 3 also
        // hide the times, and unlisted types leave them as they were.
        if (k == 0 || k == 1 || k == 5 || k == 7)
            setTimes(false);
        else if (k == 2 || k == 3)
            setTimes(true);
    } else {
        fullScreenButton->setHidden(true);
        auto setVR = [&](bool hidden) {
            vrGlassButton->setHidden(hidden);
            vrMotionButton->setHidden(hidden);
        };
        // In full screen, types 0, 1, 5 and 7 show the times and, unless audio-only, the rate
        // button. Type 2 hides the times, type 3 shows only VR, type 4 shows rate, VR and times,
        // and type 6 shows only the times. Other types leave rate, VR and times as they were.
        switch (k) {
        case 0:
        case 1:
        case 5:
        case 7:
            changeRateButton->setHidden(audioOnly);
            setVR(true);
            setTimes(false);
            break;
        case 2:
            changeRateButton->setHidden(audioOnly);
            setVR(true);
            setTimes(true);
            break;
        case 3:
            changeRateButton->setHidden(true);
            setVR(false);
            setTimes(true);
            break;
        case 4:
            changeRateButton->setHidden(false);
            setVR(false);
            setTimes(false);
            break;
        case 6:
            changeRateButton->setHidden(true);
            setVR(true);
            setTimes(false);
            break;
        default: break;
        }
    }
    // the duration label's right edge follows what shows at the next placement
    setNeedsUpdateConstraints();
}

void VQBottomControllView::changeRateButtonTitle(const std::string& title)
{
    changeRateButton->setTitle(title, ui::ControlStateNormal);
    changeRateButton->setTitle(title, ui::ControlStateSelected);
}

void VQBottomControllView::updateConstraints()
{
    ui::View::updateConstraints();
    subViewLayout();
}

void VQBottomControllView::subViewLayout()
{
    using namespace ControlMetrics;
    const double N = key("Player_nav_height");
    bgImgView->remakeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(0.0); });
    // Pins a button to the full bar height at the given width.
    auto square = [&](ui::ConstraintMaker& make, double width) {
        make.top.equalTo(0.0);
        make.bottom.equalTo(0.0);
        make.width.equalTo(width);
    };
    fullScreenButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(0.0);
        square(make, N);
    });
    // Shares the right edge with the full-screen button; in each case resetPlayerModel handles, at
    // most one of the two is shown.
    changeRateButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(0.0);
        // The rate button is wider than N by 0, 5 or 4.5, depending on the screen class.
        square(make, N + byClass(0.0, 5.0, 4.5));
    });
    vrMotionButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(vrGlassButton->leftAnchor());
        square(make, N);
    });
    vrGlassButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        // For VR items the glasses button sits left of the rate button, with motion left of
        // glasses; for other items the pair moves to the right edge.
        if (PlayItemInfo::isPlayVRVideoType())
            make.right.equalTo(changeRateButton->leftAnchor());
        else
            make.right.equalTo(0.0);
        square(make, N);
    });
    // the labels keep the width of what they show (at construction "00:00"), so a
    // constraint pass between two time updates does not clip an hour's position
    remakeTimeLabelLayout();
}

void VQBottomControllView::remakeTimeLabelLayout()
{
    // Both labels get the same width, chosen from the position text alone. "00:00" has 5
    // characters and gets the "99:99" width; anything longer gets the "99:99:99" width.
    placeTimeLabels(sampleWidth(timeLabel->text().size() > 5 ? "99:99:99" : "99:99"));
}

void VQBottomControllView::placeTimeLabels(double width)
{
    using namespace ControlMetrics;
    const double N = key("Player_nav_height");
    const double L = key("Common_left_offset");
    timeLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(L);
        make.top.equalTo(0.0);
        make.height.equalTo(N);
        make.width.equalTo(width);
    });
    durationLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(0.0);
        make.height.equalTo(N);
        make.width.equalTo(width);
        // The duration label's right edge is chosen in this order: the full-screen button when not
        // in full screen, then downloads, then VR items, then a visible rate button, and finally
        // the common margin.
        if (!m_isFullScreen)
            make.right.equalTo(fullScreenButton->leftAnchor()).offset(key("OVPlayer_timeRight"));
        else if (PlayItemInfo::isPlayDownLoadType())
            make.right.equalTo(-key("OVPlayer_timeLeft"));
        else if (PlayItemInfo::isPlayVRVideoType())
            make.right.equalTo(vrMotionButton->leftAnchor()).offset(key("OVPlayer_timeRight"));
        else if (!changeRateButton->isHidden())
            make.right.equalTo(changeRateButton->leftAnchor()).offset(key("OVPlayer_timeRight"));
        else
            make.right.equalTo(-L);
    });
    progressSlider->remakeConstraints([&](ui::ConstraintMaker& make) {
        // The slider stretches between the two labels, with the common margin on each side.
        make.left.equalTo(timeLabel->rightAnchor()).offset(L);
        make.right.equalTo(durationLabel->leftAnchor()).offset(-L);
        make.centerY.equalTo(0.0);
        make.height.equalTo(N);
    });
}

void VQBottomControllView::updatePlayTime(float time, float duration)
{
    m_duration = duration;
    showPlayTime(*timeLabel, *durationLabel, *progressSlider, time, duration);
    // Re-pins because the new position text may have grown past five characters, or shrunk back.
    remakeTimeLabelLayout();
}

void VQBottomControllView::updateDurationTime(float duration)
{
    m_duration = duration;
    // Only the duration text changes; the position and slider keep their values, and the label
    // width still follows the position text.
    durationLabel->setText(playTimeTexts(0, duration).duration);
    remakeTimeLabelLayout();
}
