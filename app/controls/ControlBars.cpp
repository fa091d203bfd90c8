/*
 * Builds the player's control bars, definition list and audio backdrop. Layout comes from
 * constraints sized by the metric N. The top bar stacks its visible buttons from the right edge,
 * and the bottom bar has a windowed and a full-screen arrangement. Definition keys map to display
 * titles for live and on-demand streams. The bars only show state, and updatePlayTime and
 * updateDurationTime keep the time labels and slider current.
 */
#include "app/controls/ControlBars.h"

#include "app/controls/ControlMetrics.h"
#include "app/foundation/GeneralUtils.h"
#include "platform/base/Settings.h"

#include <cmath>
#include <cstdio>

namespace {

// Non-finite or negative input shows as 0, and fractions are dropped. For example, 3725.9 becomes
// 3725, shown as "01:02:05", and 125 shows as "02:05".
std::string formatTime(float seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    int total = int(seconds);
    char text[32];
    if (total >= 3600)
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", total / 3600, total / 60 % 60, total % 60);
    else
        std::snprintf(text, sizeof text, "%02d:%02d", total / 60, total % 60);
    return text;
}

std::shared_ptr<ui::Label> barLabel(double size)
{
    auto label = std::make_shared<ui::Label>();
    label->setTextColor(ui::Color::white());
    label->setFont(GeneralUtils::getSystemFontWith(float(size), false));
    return label;
}

} // namespace

// Live and on-demand streams use separate key tables. Any key in neither table gives an empty
// string, which callers test for.
std::string definitionTitle(const std::string& key, bool isLive)
{
    if (isLive) {
        if (key == "videoH")
            return "高清";
        if (key == "videoM")
            return "标清";
        if (key == "videoL")
            return "流畅";
        return key == "video" ? "自动" : "";
    }
    if (key == "mp41M")
        return "超清";
    if (key == "mp4500k")
        return "高清";
    return key == "mp4350k" ? "标清" : "";
}

// The title font is 15 points in portrait and 17 otherwise. The programme button exists only in
// portrait and starts hidden, so it is null in landscape.
VQTopBar::VQTopBar(bool portrait)
    : m_portrait(portrait)
{
    using namespace ControlMetrics;
    shade = std::make_shared<ui::ImageView>(ui::Image::named("OVPlayer_top_bg"));
    addSubview(shade);
    backButton = imageButton("OVPlayer_nofullBack", "OVPlayer_nofullBack_select");
    addSubview(backButton);
    titleLabel = barLabel(portrait ? 15 : 17);
    addSubview(titleLabel);
    shareButton = imageButton("OVPlayer_share");
    addSubview(shareButton);
    changeButton = imageButton("OVPlayer_audio", "", "OVPlayer_video");
    addSubview(changeButton);
    if (portrait) {
        programmeButton = imageButton("OVPlayer_programme");
        programmeButton->setHidden(true);
        addSubview(programmeButton);
    }
    updateButtonLayout();
}

// The buttons are laid out again so the remaining ones close the gap.
void VQTopBar::setChangeButtonIsHidden(bool hidden)
{
    changeButton->setHidden(hidden);
    updateButtonLayout();
}

void VQTopBar::updateButtonLayout()
{
    using namespace ControlMetrics;
    // N is the side of every square button and the height of the title.
    const double N = key("Player_nav_height");
    shade->remakeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(0.0); });
    backButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(0.0);
        make.bottom.equalTo(0.0);
        make.width.equalTo(N);
        make.height.equalTo(N);
    });
    // Example: share visible, change hidden, programme visible. Share sits at right 0 and
    // programme at −N, so right ends at 2N and the title's right edge is −2N−8.
    double right = 0;
    for (auto& button : {shareButton, changeButton, programmeButton}) {
        // A null button (the landscape programme button) or a hidden one takes no slot.
        if (!button || button->isHidden())
            continue;
        button->remakeConstraints([&](ui::ConstraintMaker& make) {
            make.right.equalTo(-right);
            make.bottom.equalTo(0.0);
            make.width.equalTo(N);
            make.height.equalTo(N);
        });
        right += N;
    }
    titleLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(N);
        make.right.equalTo(-right - 8);
        make.bottom.equalTo(0.0);
        make.height.equalTo(N);
    });
}

VQBottomControllView::VQBottomControllView()
{
    using namespace ControlMetrics;
    shade = std::make_shared<ui::ImageView>(ui::Image::named("OVPlayer_bottom_bg"));
    addSubview(shade);
    currentTimeLabel = barLabel(12);
    currentTimeLabel->setText("00:00");
    addSubview(currentTimeLabel);
    durationLabel = barLabel(12);
    durationLabel->setText("00:00");
    addSubview(durationLabel);
    progressSlider = std::make_shared<ui::Slider>();
    progressSlider->setMinimumTrackTintColor(ui::Color::rgba255(245, 67, 67));
    progressSlider->setMaximumTrackTintColor(ui::Color(1, 1, 1, 0.4));
    addSubview(progressSlider);
    changeRateButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    changeRateButton->setTitleColor(ui::Color::white(), ui::ControlStateNormal);
    changeRateButton->setTitleColor(ui::Color(1, 1, 1, 0.4), ui::ControlStateDisabled);
    changeRateButton->titleLabel()->setFont(GeneralUtils::getSystemFontWith(13, false));
    addSubview(changeRateButton);
    fullScreenButton = imageButton("OVPlayer_fullScreen", "OVPlayer_fullScreen_select");
    addSubview(fullScreenButton);
    vrMotionButton = imageButton("OVPlayer_vr_motion", "", "OVPlayer_vr_motion_select");
    vrMotionButton->setHidden(true);
    addSubview(vrMotionButton);
    vrGlassButton = imageButton("OVPlayer_vr_glass", "", "OVPlayer_vr_glass_select");
    vrGlassButton->setHidden(true);
    addSubview(vrGlassButton);
    // The bar starts in the windowed arrangement.
    setIsFullScreen(false);
}

void VQBottomControllView::setIsFullScreen(bool fullScreen)
{
    using namespace ControlMetrics;
    m_isFullScreen = fullScreen;
    const double N = key("Player_nav_height");
    shade->remakeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(0.0); });
    // Full screen swaps the full-screen button for the rate button.
    fullScreenButton->setHidden(fullScreen);
    changeRateButton->setHidden(!fullScreen);
    // In full screen the duration label clears the rate button, which takes 8 + 46 = 54 points;
    // windowed, it clears the N-wide full-screen button.
    const double rightEnd = fullScreen ? 54 : N;
    fullScreenButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(0.0);
        make.centerY.equalTo(0.0);
        make.width.equalTo(N);
        make.height.equalTo(N);
    });
    changeRateButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(-8.0);
        make.centerY.equalTo(0.0);
        make.width.equalTo(46.0);
        make.height.equalTo(N);
    });
    currentTimeLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(key("OVPlayer_timeLeft"));
        make.centerY.equalTo(0.0);
        make.width.equalTo(40.0);
        make.height.equalTo(N);
    });
    durationLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(-rightEnd);
        make.centerY.equalTo(0.0);
        make.width.equalTo(40.0);
        make.height.equalTo(N);
    });
    // The slider fills the space between the two time labels, with a 6-point gap on each side.
    progressSlider->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(currentTimeLabel->rightAnchor()).offset(6);
        make.right.equalTo(durationLabel->leftAnchor()).offset(-6);
        make.centerY.equalTo(0.0);
        make.height.equalTo(N);
    });
}

void VQBottomControllView::updatePlayTime(float time, float duration)
{
    currentTimeLabel->setText(formatTime(time));
    durationLabel->setText(formatTime(duration));
    // The slider is not moved while the user drags it, and a zero or non-finite duration leaves it
    // alone. Example: time 30 and duration 120 set it to 0.25.
    if (duration > 0 && std::isfinite(duration) && !progressSlider->isTracking())
        progressSlider->setValue(std::clamp(double(time / duration), 0.0, 1.0));
}

void VQBottomControllView::updateDurationTime(float duration)
{
    durationLabel->setText(formatTime(duration));
}

void VQBottomControllView::changeRateButtonTitle(const std::string& title)
{
    // Normal and selected states get the same title.
    changeRateButton->setTitle(title, ui::ControlStateNormal);
    changeRateButton->setTitle(title, ui::ControlStateSelected);
}

VQDataRateView::VQDataRateView()
{
    setBackgroundColor(ui::Color(0, 0, 0, 0.8));
}

void VQDataRateView::setDataRateList(const std::optional<std::vector<std::string>>& list)
{
    // A missing list counts as empty and clears every row. Old rows are removed before new ones
    // are built.
    m_list = list.value_or(std::vector<std::string>{});
    for (auto& row : m_rows)
        row->removeFromSuperview();
    m_rows.clear();
    // Rows are 140×44 and start at y 40, so the third row sits at y 128.
    double y = 40;
    for (auto& key : m_list) {
        auto row = barLabel(15);
        row->setTextAlignment(ui::TextAlignment::Center);
        // The on-demand title is tried first and then the live one; a key in neither table gives a
        // row with empty text.
        row->setText(definitionTitle(key, false).empty() ? definitionTitle(key, true) : definitionTitle(key, false));
        row->setFrame(ui::Rect(0, y, 140, 44));
        addSubview(row);
        m_rows.push_back(row);
        y += 44;
    }
}

std::string VQDataRateView::getCurrentRateTitle(bool isLive) const
{
    auto& settings = base::Settings::standard();
    // Live and on-demand streams read separate saved keys. An unknown or absent key falls back to
    // a fixed title for each kind.
    std::string title = definitionTitle(settings.getString(isLive ? "defaultLiveUseType" : "defaultUsetype"), isLive);
    if (title.empty())
        title = isLive ? "自动" : "高清";
    return title;
}

VQAudioBackground::VQAudioBackground()
{
    setBackgroundColor(ui::Color::black());
    audioImageV = std::make_shared<ui::ImageView>(ui::Image::named("audio-background"));
    addSubview(audioImageV);
    audioImageV->makeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(0.0); });
    circleImage = std::make_shared<ui::ImageView>(ui::Image::named("audio_logo"));
    // A corner radius of half the 80-point side makes the logo a circle, centred in the backdrop.
    circleImage->setCornerRadius(40);
    circleImage->setClipsToBounds(true);
    addSubview(circleImage);
    circleImage->makeConstraints([&](ui::ConstraintMaker& make) {
        make.center.equalTo(ui::Point(0, 0));
        make.width.equalTo(80.0);
        make.height.equalTo(80.0);
    });
}
