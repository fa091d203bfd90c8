/*
 * Builds and drives the overlay shown over the picture while pre-roll ads play. The constructor
 * creates every subview, adds them all, pins them with constraints and then subscribes to audio
 * route changes, which the destructor undoes. The layout is fixed except for the detail button,
 * which updateADDetailLayout re-pins whenever full-screen mode hides or shows the full-screen
 * button. The mute button's selected state means muted. It is refreshed both by callers passing a
 * volume and by a new output device appearing.
 */
#include "app/controls/VQADBeforeView.h"
#include "platform/base/Json.h"

#include "app/controls/ControlMetrics.h"
#include "app/foundation/GeneralUtils.h"
#include "app/shell/AppDelegate.h"
#include "platform/base/NotificationCenter.h"
#include "platform/media/AudioSession.h"
#include "platform/media/MediaNames.h"

#include <cstdio>

namespace {

// Makes an image view with a named image on a clear background, so the shade and countdown
// pictures show without a fill behind them.
std::shared_ptr<ui::ImageView> imageView(const std::string& name)
{
    auto view = std::make_shared<ui::ImageView>();
    view->setImage(ui::Image::named(name));
    view->setBackgroundColor(ui::Color::clear());
    return view;
}

} // namespace

VQADBeforeView::VQADBeforeView()
{
    using namespace ControlMetrics;
    setBackgroundColor(ui::Color::clear());
    topBgImageView = imageView("OVPlayer_top_bg");
    bottomBgImageView = imageView("OVPlayer_bottom_bg");
    timeImageView = imageView("OVPlayer_mute_bg");
    fullScreenButton = imageButton("OVPlayer_fullScreen", "OVPlayer_fullScreen_select");
    muteButton = imageButton("OVPlayer_mute_sound", "OVPlayer_mute_sound_select", "OVPlayer_mute_noSound");
    adDetailButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    adDetailButton->setTitle("了解详情", ui::ControlStateNormal);
    adDetailButton->setTitle("了解详情", ui::ControlStateHighlighted);
    adDetailButton->setTitleColor(ui::Color::white(), ui::ControlStateNormal);
    adDetailButton->setBackgroundColor(ui::Color(0, 0, 0, 0.5));
    // A corner radius of half the fixed height set in updateADDetailLayout turns the button into a
    // pill.
    adDetailButton->setCornerRadius(key("Player_adDetail_height") / 2);
    adDetailButton->setClipsToBounds(true);
    adDetailButton->titleLabel()->setFont(GeneralUtils::getSystemFontWith(byClass(16.f, 14.f, 11.f), false));
    timeLabel = std::make_shared<ui::Label>();
    timeLabel->setNumberOfLines(1);
    timeLabel->setTextColor(ui::Color::white());
    timeLabel->setBackgroundColor(ui::Color::clear());
    timeLabel->setTextAlignment(ui::TextAlignment::Center);
    timeLabel->setFont(GeneralUtils::getSystemFontWith(byClass(16.f, 14.f, 12.f), false));
    backButton = imageButton("OVPlayer_nofullBack", "OVPlayer_nofullBack_select");
    // Seeds the countdown so the label shows "01" before the first real update.
    setTimeValue(1);
    // Every subview is added before any constraint is made, because several constraints refer to
    // sibling anchors such as the mute and full-screen buttons.
    for (auto& view : std::initializer_list<std::shared_ptr<ui::View>>{topBgImageView, bottomBgImageView, timeImageView,
                                                                       fullScreenButton, muteButton, adDetailButton,
                                                                       timeLabel, backButton})
        addSubview(view);
    makeSubViewsConstraints();
    addListenNotifiation();
}

VQADBeforeView::~VQADBeforeView()
{
    removeListenNotifiation();
}

void VQADBeforeView::makeSubViewsConstraints()
{
    using namespace ControlMetrics;
    // The back and full-screen buttons are N by N and the bottom shade is N tall, while the mute
    // button and top shade use a fixed 46.
    const double N = key("Player_nav_height");
    const double T = key("OVPlayer_AD_TimeRight");
    backButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(0.0);
        make.left.equalTo(0.0);
        make.width.equalTo(N);
        make.height.equalTo(N);
    });
    muteButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(0.0);
        make.right.equalTo(0.0);
        make.width.equalTo(46.0);
        make.height.equalTo(46.0);
    });
    topBgImageView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(0.0);
        make.left.equalTo(0.0);
        make.right.equalTo(0.0);
        make.height.equalTo(46.0);
    });
    bottomBgImageView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.bottom.equalTo(0.0);
        make.left.equalTo(0.0);
        make.right.equalTo(0.0);
        make.height.equalTo(N);
    });
    timeImageView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.centerY.equalTo(muteButton->centerYAnchor());
        // The countdown background is vertically centred on the mute button and sits to its left,
        // shifted by OVPlayer_AD_TimeRight.
        make.right.equalTo(muteButton->leftAnchor()).offset(T);
        make.width.equalTo(46.0);
        make.height.equalTo(46.0);
    });
    fullScreenButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.bottom.equalTo(0.0);
        make.right.equalTo(0.0);
        make.width.equalTo(N);
        make.height.equalTo(N);
    });
    // Runs after the full-screen button's constraints because the detail button is anchored to
    // that button's centre and left edge.
    updateADDetailLayout();
    timeLabel->makeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(timeImageView); });
}

void VQADBeforeView::updateADDetailLayout()
{
    using namespace ControlMetrics;
    // remakeConstraints drops the previous set, so this can run on every full-screen toggle
    // without piling up conflicting edges.
    adDetailButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.centerY.equalTo(fullScreenButton->centerYAnchor());
        // With the full-screen button hidden, the detail button moves to the common margin from
        // the right edge; otherwise it sits against that button's left side.
        if (fullScreenButton->isHidden())
            make.right.equalTo(-key("Common_left_offset"));
        else
            make.right.equalTo(fullScreenButton->leftAnchor());
        make.width.equalTo(key("Player_adDetail_width"));
        make.height.equalTo(key("Player_adDetail_height"));
    });
}

void VQADBeforeView::setIsFullScreen(bool fullScreen)
{
    m_isFullScreen = fullScreen;
    // In full screen the full-screen button is hidden and the top shade is shown, and the reverse
    // holds outside it; the detail button is then re-pinned to match.
    fullScreenButton->setHidden(fullScreen);
    topBgImageView->setHidden(!fullScreen);
    updateADDetailLayout();
}

void VQADBeforeView::setInterfaceStyle(unsigned style)
{
    // Repeating the current style changes nothing. The stored style starts at 0, so a first call
    // with 0 returns here and leaves the countdown and detail button visible, as the constructor
    // built them.
    if (style == m_interfaceStyle)
        return;
    m_interfaceStyle = style;
    // Any style other than 1 hides the countdown, its background and the detail button together.
    const bool hidden = style != 1;
    timeLabel->setHidden(hidden);
    timeImageView->setHidden(hidden);
    adDetailButton->setHidden(hidden);
}

void VQADBeforeView::setTimeValue(int seconds)
{
    char text[16];
    // Pads to two digits: 5 becomes "05", while 123 stays "123". Sixteen bytes hold any int with
    // its sign and terminator.
    std::snprintf(text, sizeof text, "%02d", seconds);
    timeLabel->setText(text);
}

void VQADBeforeView::updateMuteButtonState(float volume)
{
    // The comparison is exact: only a volume of exactly 0 counts as muted, so 0.01 leaves the
    // button unselected.
    muteButton->setSelected(volume == 0);
    updateMuteButtonHighlight();
}

void VQADBeforeView::updateMuteButtonHighlight()
{
    // The highlighted image follows the selected state, so a press shows the pressed form of
    // whichever picture is showing, muted or not.
    muteButton->setImage(
        ui::Image::named(muteButton->isSelected() ? "OVPlayer_mute_noSound_select" : "OVPlayer_mute_sound_select"),
        ui::ControlStateHighlighted);
}

void VQADBeforeView::addListenNotifiation()
{
    // delivered on the main thread; the destructor removes it
    base::NotificationCenter::defaultCenter().addObserver(
        this, media::AudioSessionRouteChangeNotification, media::AudioSession::sharedInstance(),
        [this](const base::Notification& note) {
            // If the user info is not an object, or the reason is missing or not a number, the
            // reason becomes -1 and is passed on like any other.
            const auto& reason = note.userInfo->is_object()
                ? note.userInfo->value(media::AudioSessionRouteChangeReasonKey, base::Value())
                : base::Value();
            handleRouteChange(reason.is_number() ? reason.get<int>() : -1);
        });
}

void VQADBeforeView::removeListenNotifiation()
{
    auto& center = base::NotificationCenter::defaultCenter();
    center.removeObserver(this, media::AudioSessionRouteChangeNotification);
    center.removeObserver(this, media::AudioSessionInterruptionNotification);
    center.removeObserver(this, media::AudioSessionMediaServicesWereResetNotification);
}

void VQADBeforeView::handleRouteChange(int reason)
{
    // Only a newly available output device refreshes the mute state; every other reason is
    // ignored.
    if (reason != media::AudioSession::RouteChangeReasonNewDeviceAvailable)
        return;
    auto app = AppDelegate::shared();
    // Without an app delegate the volume is taken as 0, so the button shows muted.
    updateMuteButtonState(app ? float(app->systemVolumeValue) : 0.f);
}
