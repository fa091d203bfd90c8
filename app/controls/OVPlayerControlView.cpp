/*
 * Implements the player's control layer: the overlay of bars, play button and loading, error, ad,
 * definition-chooser, gesture and brightness panels over the picture, together with its wiring to
 * the player delegate. create builds the layer, sets it as the delegate of the chooser and the
 * gesture helper, and wires every button, because those steps need shared_from_this, which cannot
 * be used in a constructor. Button taps are routed by tag through controlAction into send, which
 * forwards an event code to the OVPayerControlDelegate. Slider and drag events go through
 * updateSliderStatus, which also restarts the auto-hide timer. In the embedded view the bars are
 * shown and hidden by alpha; in full screen they slide by constraint offsets; during lights-off
 * play, showing and hiding go to the process-wide bar instead.
 */
#include "app/controls/OVPlayerControlView.h"

#include "app/controls/ControlActionLog.h"
#include "app/controls/VQAudioBackground.h"
#include "app/controls/VQBottomControllView.h"
#include "app/controls/VQDataRateView.h"
#include "app/controls/VQGestureView.h"
#include "app/controls/OVBigLightControlView.h"
#include "app/controls/VQTopNavgationView.h"
#include "app/controls/ControlMetrics.h"
#include "app/controls/VQADBeforeView.h"
#include "app/controls/VQActivityIndicatorView.h"
#include "app/controls/VQLoadErrorView.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/SliderTouch.h"
#include "app/foundation/StringFormat.h"
#include "app/model/PlayingVideoObject.h"
#include "app/player/OVPayerControlDelegate.h"
#include "app/player/PlayItemInfo.h"
#include "app/shell/AppDelegate.h"
#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Settings.h"
#include "platform/base/Strings.h"
#include "platform/media/MediaNames.h"
#include "platform/media/SystemVolume.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TopMessage.h"

#include <cmath>

namespace {

// Duration in seconds of the bars' fade or slide; both showControlView and hideControlView use it.
constexpr double kBarsAnimation = 0.5;
// Seconds after the last show or slider event before the bars hide themselves.
constexpr double kAutoHide = 3.0;
constexpr double kChooserSlide = 0.25;
// The chooser is this wide and, while hidden, is parked this far past the layer's right edge.
constexpr double kChooserWidth = 140;
// Seconds the slow-network label stays up.
constexpr double kHintTime = 3.0;
// Key of the cover's rotation animation; it is used to tell whether the animation already exists.
constexpr const char* kCoverTurn = "rotationAnimation";

// Process-wide guide callbacks installed by setGuidePresenter; either one may be empty, and
// callers check before calling.
struct Guide {
    OVPlayerControlView::GuidePresenter show;
    OVPlayerControlView::GuideRemover remove;
};
Guide& guide()
{
    static Guide g;
    return g;
}
// Touches pass true to mark the guide as seen; the other callers use the default of false.
void removeGuide(bool markSeen = false)
{
    if (guide().remove)
        guide().remove(markSeen);
}

// The model type is read from the shared PlayItemInfo on every call, so it always reflects the
// current item.
PlayModelType kind()
{
    return PlayModelType(PlayItemInfo::shareObject()->modelType());
}

bool isLive()
{
    return kind() == PlayModelType::Live;
}

// The play button reports each setting of its selected state.
class PlayButton : public ui::Button {
public:
    PlayButton()
        : ui::Button(ui::ButtonType::Custom)
    {
    }
    void setSelected(bool selected) override
    {
        // The base setter runs first so the callback sees the new state; the callback fires on
        // every set, including one that does not change the state.
        ui::Button::setSelected(selected);
        if (selectedWasSet)
            selectedWasSet(*this);
    }
    std::function<void(ui::Button&)> selectedWasSet;
};

} // namespace

void OVPlayerControlView::install()
{
    // The factory goes through create so that every layer PlayerControlLayer makes is fully wired.
    PlayerControlLayer::setMaker([] { return OVPlayerControlView::create(); });
}

void OVPlayerControlView::setGuidePresenter(GuidePresenter show, GuideRemover remove)
{
    // Both callbacks are replaced together, so a presenter is never paired with an earlier
    // remover.
    guide() = Guide{std::move(show), std::move(remove)};
}

OVPlayerControlView::OVPlayerControlView()
{
    setBackgroundColor(ui::Color::clear());
    setClipsToBounds(true);

    audioBackground = std::make_shared<VQAudioBackground>();
    audioBackground->setHidden(true);
    auto play = std::make_shared<PlayButton>();
    play->setImage(ui::Image::named("OVPlayer_play_icon"), ui::ControlStateNormal);
    play->setImage(ui::Image::named("OVPlayer_pause_icon"), ui::ControlStateSelected);
    playButton = play;
    topLandSpaceView = std::make_shared<VQTopNavgationView>();
    topPortraitView = std::make_shared<VQTopPortraitNavgationView>();
    bottomView = std::make_shared<VQBottomControllView>();
    m_activity = std::make_shared<VQActivityIndicatorView>();
    loadErrorView = std::make_shared<VQLoadErrorView>(bounds(), 2);
    loadErrorView->setHidden(true);
    dataRateView = std::make_shared<VQDataRateView>();
    // The layer starts with the chooser's keys and then pushes its own keys back before each list
    // load or reload.
    currentUseType = dataRateView->currentUseType;
    liveUseType = dataRateView->liveUseType;
    beforeView = std::make_shared<VQADBeforeView>();
    beforeView->setHidden(true);
    gestureView = std::make_shared<VQGestureView>();
    // The drag bubble is invisible and ignores touches; moveScheduleWithType raises it to alpha 1
    // during a seek drag.
    gestureView->setAlpha(0);
    gestureView->setUserInteractionEnabled(false);
    brightnessView = std::make_shared<VQGestureBrightnessView>();
    brightnessView->setBackgroundColor(ui::Color::rgba255(213, 214, 217, 0.9));
    brightnessView->setCornerRadius(10);
    brightnessView->setClipsToBounds(true);
    brightnessView->setHidden(true);
    // Views added later stack higher; bringSubviewToFront calls elsewhere reorder them as panels
    // appear.
    for (auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             audioBackground, playButton, topLandSpaceView, topPortraitView, bottomView, m_activity, loadErrorView,
             brightnessView, gestureView, dataRateView, beforeView})
        addSubview(view);
    // Called only to raise the loading view and refresh its list-play flag; the returned view is
    // unused.
    activity();
    stopRotationAnimation = false;
    // The slow-network label is added after the other subviews, so it starts on top of them.
    layoutBadNetAlertLabel();
    gestureControl = std::make_shared<VQGesture>();
    gestureControl->setIsFullscreen(isFullScreen());

    // The bars start transparent until showControlView brings them in.
    topLandSpaceView->setAlpha(0);
    topPortraitView->setAlpha(0);
    bottomView->setAlpha(0);
    // Tags must be set before any tap, because controlAction dispatches by tag alone.
    setButtonTag();
    makeSubViewsConstraints();
    updateShareButton();
    // The ad's mute button starts in step with the current system volume.
    beforeView->updateMuteButtonState(media::SystemVolume::shared().volume());
}

std::shared_ptr<OVPlayerControlView> OVPlayerControlView::create()
{
    auto layer = std::make_shared<OVPlayerControlView>();
    layer->dataRateView->delegate = std::static_pointer_cast<VQDataRateViewDelegate>(layer);
    layer->gestureControl->delegate = std::static_pointer_cast<VQGestureDelegate>(layer);
    layer->gestureControl->view = std::static_pointer_cast<ui::View>(layer);
    // Wiring happens here and not in the constructor, because weak_from_this is empty until a
    // shared_ptr owns the layer.
    layer->addElementAction();
    std::weak_ptr<base::Object> weak = layer;
    // the system volume: its changes keep the ad's mute button in step
    layer->m_volumeToken = base::NotificationCenter::defaultCenter().addObserver(
        media::SystemVolumeDidChangeNotification, [weak](const base::Notification&) {
            // The weak reference keeps the observer from holding the layer alive; the destructor
            // removes it by its token.
            if (auto self = std::static_pointer_cast<OVPlayerControlView>(weak.lock()))
                self->volumeChange();
        });
    return layer;
}

OVPlayerControlView::~OVPlayerControlView()
{
    if (m_volumeToken)
        base::NotificationCenter::defaultCenter().removeObserver(m_volumeToken);
    // These two callbacks capture this without a weak check, so they are cleared before the layer
    // goes.
    if (m_activity)
        m_activity->hiddenDidChange = nullptr;
    if (auto play = std::dynamic_pointer_cast<PlayButton>(playButton))
        play->selectedWasSet = nullptr;
    // Both timers are stopped so that neither fires after destruction.
    cancelDelayFunction();
    if (m_hintTimer)
        m_hintTimer->invalidate();
}

std::shared_ptr<OVPlayerControlView> OVPlayerControlView::self()
{
    // Valid only once the layer is owned by a shared_ptr, as create ensures.
    return std::static_pointer_cast<OVPlayerControlView>(shared_from_this());
}

std::shared_ptr<VQActivityIndicatorView> OVPlayerControlView::activity()
{
    bringSubviewToFront(m_activity);
    // The list-play flag on the loading view is refreshed on every call.
    m_activity->isPictureLoading = PlayItemInfo::isPlayListType();
    return m_activity;
}

bool OVPlayerControlView::isShowLoadingView() const
{
    return !m_activity->isHidden();
}

std::shared_ptr<OVPayerControlDelegate> OVPlayerControlView::controlDelegate() const
{
    // The delegate is held weakly; the result is null once it is gone or when it is not an
    // OVPayerControlDelegate.
    return std::dynamic_pointer_cast<OVPayerControlDelegate>(delegate.lock());
}

void OVPlayerControlView::send(ui::Button* button, unsigned event)
{
    // The button may be null, as it is for the ad-page and ad-hidden events.
    if (auto d = controlDelegate())
        d->playerViewDealActionEventButton(*this, button, event);
}

// ---- Wiring ----

void OVPlayerControlView::addElementAction()
{
    std::weak_ptr<base::Object> weak = weak_from_this();
    // Every button shares this one action; controlAction tells them apart by tag, and the call is
    // dropped once the layer is gone.
    auto action = [this, weak](ui::Control& sender) {
        if (weak.lock())
            controlAction(static_cast<ui::Button&>(sender));
    };
    for (auto& button : {m_activity->backButton,         topPortraitView->backButton,
                         topLandSpaceView->backButton,   loadErrorView->backButton,
                         beforeView->backButton,         topPortraitView->shareButton,
                         topLandSpaceView->shareButton,  bottomView->fullScreenButton,
                         beforeView->fullScreenButton,   playButton,
                         bottomView->changeRateButton,   bottomView->vrMotionButton,
                         bottomView->vrGlassButton,      loadErrorView->retryButton,
                         loadErrorView->retryMp3Button,  loadErrorView->changeMp3Button,
                         beforeView->muteButton,         topPortraitView->changeButton,
                         topLandSpaceView->changeButton, topPortraitView->programmeButton})
        button->addTarget(action, ui::ControlEventTouchUpInside);

    wireSlider(*bottomView->progressSlider);

    // A tap anywhere on the layer toggles the bars.
    addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([this, weak](ui::GestureRecognizer&) {
        if (weak.lock())
            showOrHiddenControlView();
    }));
    // A tap on the ad overlay and a press of its detail button both open the ad page, but they log
    // different codes.
    beforeView->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([this, weak](ui::GestureRecognizer&) {
        if (weak.lock())
            showADWebView(false);
    }));
    beforeView->adDetailButton->addTarget(
        [this, weak](ui::Control&) {
            if (weak.lock())
                showADWebView(true);
        },
        ui::ControlEventTouchUpInside);

    // the process's lights-off bar answers the newest layer made while lights-off play is on
    m_wiresLightsOffBar = BigLightControl::isCloseLightOn();
    if (m_wiresLightsOffBar) {
        auto bar = BigLightControl::bigControlView();
        // The reset drops the previous layer's targets from the shared bar. The new play and
        // full-screen buttons get tags 103 and 101, so they take the same paths as the layer's own
        // buttons.
        bar->resetProgressSlider();
        bar->fullScreenButton->addTarget(action, ui::ControlEventTouchUpInside);
        bar->playButton->addTarget(action, ui::ControlEventTouchUpInside);
        bar->fullScreenButton->setTag(101);
        bar->playButton->setTag(103);
        wireSlider(*bar->progressSlider);
    }

    // Captures this directly; the destructor clears it.
    m_activity->hiddenDidChange = [this] { activityHiddenChanged(); };
    // The cast holds because the constructor creates playButton as a PlayButton.
    static_cast<PlayButton&>(*playButton).selectedWasSet = [this](ui::Button& button) {
        if (auto d = controlDelegate())
            d->playerViewSontrolViewPlayButtonStatus(button);
    };
}

void OVPlayerControlView::wireSlider(ui::Slider& slider)
{
    std::weak_ptr<base::Object> weak = weak_from_this();
    // A touch-down starts a scrub, value changes move it, and any end of the touch, inside,
    // outside or cancelled, ends it.
    slider.addTarget(
        [this, weak](ui::Control&) {
            if (weak.lock())
                scrubbingDidBegin();
        },
        ui::ControlEventTouchDown);
    slider.addTarget(
        [this, weak](ui::Control&) {
            if (weak.lock())
                scrubberIsScrolling();
        },
        ui::ControlEventValueChanged);
    slider.addTarget(
        [this, weak](ui::Control&) {
            if (weak.lock())
                scrubbingDidEnd();
        },
        ui::ControlEventTouchUpInside | ui::ControlEventTouchUpOutside | ui::ControlEventTouchCancel);
    // A plain tap on the slider is turned into a full begin, moving, end sequence by
    // scrubbingDidTap.
    SliderTouch::addTapGestureWithTarget(slider, shared_from_this(), [this, weak](ui::Slider&) {
        if (weak.lock())
            scrubbingDidTap();
    });
}

void OVPlayerControlView::setButtonTag()
{
    // Tag 100 marks all five back buttons; each tag below pairs with a case in controlAction.
    for (auto& b : {topPortraitView->backButton, m_activity->backButton, loadErrorView->backButton,
                    topLandSpaceView->backButton, beforeView->backButton})
        b->setTag(100);
    bottomView->fullScreenButton->setTag(101);
    beforeView->fullScreenButton->setTag(101);
    topPortraitView->shareButton->setTag(102);
    topLandSpaceView->shareButton->setTag(102);
    playButton->setTag(103);
    // Both retry buttons share 104, so they send the same Retry event.
    loadErrorView->retryButton->setTag(104);
    loadErrorView->retryMp3Button->setTag(104);
    bottomView->changeRateButton->setTag(105);
    beforeView->muteButton->setTag(106);
    bottomView->vrMotionButton->setTag(107);
    bottomView->vrGlassButton->setTag(108);
    topLandSpaceView->changeButton->setTag(109);
    topPortraitView->changeButton->setTag(109);
    topPortraitView->programmeButton->setTag(110);
    loadErrorView->changeMp3Button->setTag(111);
}

void OVPlayerControlView::controlAction(ui::Button& button)
{
    // With no delegate nothing happens at all, not even local state changes such as the VR
    // toggles.
    if (!controlDelegate())
        return;
    switch (button.tag()) {
    // Back sends a different code in full screen than in the embedded view.
    case 100: send(&button, isFullScreen() ? PlayerControlEventBackInFullScreen : PlayerControlEventBack); break;
    case 101: send(&button, PlayerControlEventFullScreen); break;
    case 102: send(&button, PlayerControlEventShare); break;
    // the state is the layer's own play button's, whichever play button was pressed
    case 103: send(&button, playButton->isSelected() ? PlayerControlEventPause : PlayerControlEventPlay); break;
    case 104: send(&button, PlayerControlEventRetry); break;
    // With an empty definition list the tap does nothing; otherwise it logs, hides the bars and
    // slides the chooser in.
    case 105:
        if (dataRateView->dataRateList().empty())
            return;
        ControlActionLog::send(152);
        hideControlView();
        showChangeRateView();
        break;
    case 106: {
        auto app = AppDelegate::shared();
        // Selected means muted. Unmuting is refused while the stored volume is 0. Muting first
        // records the current system volume on the app delegate. Both ways send the same Mute
        // code, with the button carrying its new state.
        if (button.isSelected()) {
            if (app->systemVolumeValue == 0)
                return;
            button.setSelected(false);
            send(&button, PlayerControlEventMute);
            ControlActionLog::send(138);
        } else {
            app->systemVolumeValue = media::SystemVolume::shared().volume();
            button.setSelected(true);
            send(&button, PlayerControlEventMute);
            ControlActionLog::send(137);
        }
        beforeView->updateMuteButtonHighlight();
        break;
    }
    case 107:
        // The motion button cannot be turned off while glasses mode is on; a message is shown and
        // nothing is sent.
        if (bottomView->vrGlassButton->isSelected()) {
            ui::TopMessage::show("开启眼镜模式时不能关闭陀螺仪", ui::TopMessageType::Message);
            return;
        }
        button.setSelected(!button.isSelected());
        ControlActionLog::send(button.isSelected() ? 156 : 157);
        send(&button, PlayerControlEventMotion);
        break;
    case 108:
        // Turning glasses off leaves motion as it is. Turning them on forces motion on first,
        // sending a Motion event for the motion button before the Glasses event, and logs 156 only
        // if motion was off.
        if (button.isSelected()) {
            button.setSelected(false);
            ControlActionLog::send(155);
            send(&button, PlayerControlEventGlasses);
        } else {
            if (!bottomView->vrMotionButton->isSelected())
                ControlActionLog::send(156);
            bottomView->vrMotionButton->setSelected(true);
            ControlActionLog::send(154);
            send(bottomView->vrMotionButton.get(), PlayerControlEventMotion);
            button.setSelected(true);
            send(&button, PlayerControlEventGlasses);
        }
        break;
    case 109: {
        // All three audio/video switches follow the new state: both bars' buttons and the error
        // view's audio button.
        const bool on = !button.isSelected();
        button.setSelected(on);
        topLandSpaceView->updateChangeButtonSelect(on);
        topPortraitView->updateChangeButtonSelect(on);
        loadErrorView->changeMp3Button->setSelected(on);
        send(&button, PlayerControlEventSwitchAudioVideo);
        break;
    }
    case 110: send(&button, PlayerControlEventProgramme); break;
    case 111: {
        // The error view's button sets its own state, both bars follow it, and a different event
        // from 109 is sent.
        const bool on = !button.isSelected();
        button.setSelected(on);
        topLandSpaceView->updateChangeButtonSelect(on);
        topPortraitView->updateChangeButtonSelect(on);
        send(&button, PlayerControlEventPlayAsAudio);
        break;
    }
    default: break;
    }
}

void OVPlayerControlView::scrubbingDidBegin()
{
    updateSliderStatus(PlayerControlEventSliderBegin);
}

void OVPlayerControlView::scrubberIsScrolling()
{
    updateSliderStatus(PlayerControlEventSliderMoving);
}

void OVPlayerControlView::scrubbingDidEnd()
{
    ControlActionLog::send(147);
    updateSliderStatus(PlayerControlEventSliderEnd);
}

void OVPlayerControlView::scrubbingDidTap()
{
    // The delegate sees a tap as a complete scrub.
    updateSliderStatus(PlayerControlEventSliderBegin);
    updateSliderStatus(PlayerControlEventSliderMoving);
    updateSliderStatus(PlayerControlEventSliderEnd);
}

void OVPlayerControlView::updateSliderStatus(unsigned code)
{
    auto d = controlDelegate();
    // When the delegate declines slider events, the auto-hide timer is left untouched.
    if (!d || !d->answersSliderEvents())
        return;
    // The timer is cancelled while the event is delivered and then started again, so the bars stay
    // up for the full delay after the last slider event.
    cancelDelayFunction();
    d->playerViewEventType(*this, code);
    scheduleHide();
}

void OVPlayerControlView::showADWebView(bool fromButton)
{
    ControlActionLog::send(fromButton ? 139 : 140);
    if (controlDelegate())
        send(nullptr, PlayerControlEventAdPage);
}

void OVPlayerControlView::activityHiddenChanged()
{
    // When loading ends, the bars are hidden only in audio mode for content that is not live. When
    // loading starts, the bars are always hidden, and in the embedded view the back buttons are
    // refreshed.
    if (m_activity->isHidden()) {
        const auto k = kind();
        if (PlayItemInfo::shareObject()->isAudioMode && k != PlayModelType::VRLive && k != PlayModelType::Live)
            hideControlView();
        return;
    }
    hideControlView();
    if (!isFullScreen())
        updateSubElementHidden();
}

void OVPlayerControlView::volumeChange()
{
    beforeView->updateMuteButtonState(media::SystemVolume::shared().volume());
}

void OVPlayerControlView::updateADViewMuteButtonStatus()
{
    volumeChange();
}

void OVPlayerControlView::syncUseTypesFromChooser()
{
    currentUseType = dataRateView->currentUseType;
    liveUseType = dataRateView->liveUseType;
}

void OVPlayerControlView::dataRateDidNotChanged(VQDataRateView&) { }

void OVPlayerControlView::dataRateDidChanged(VQDataRateView& chooser)
{
    syncUseTypesFromChooser();
    auto d = controlDelegate();
    // With no delegate, the keys are synced but the chooser stays open.
    if (!d)
        return;
    // The loading view's flag marks a definition change; isChangingDataRate reads it.
    m_activity->isChangeDataRate = true;
    std::string title = chooser.getCurrentRateTitle(isLive());
    syncUseTypesFromChooser();
    hiddenChangeRateView();
    d->playerViewWithRate(*this, title);
}

void OVPlayerControlView::updateRateBottomTitle(VQDataRateView& chooser)
{
    bottomView->changeRateButtonTitle(chooser.getCurrentRateTitle(isLive()));
    syncUseTypesFromChooser();
}

void OVPlayerControlView::dataRateReloadDataRate()
{
    // the player chose the file: its keys are the chooser's current ones
    dataRateView->currentUseType = currentUseType;
    dataRateView->liveUseType = liveUseType;
    dataRateView->reloadDataRate();
}

void OVPlayerControlView::showGuideView(bool adJustEnded)
{
    // The guide shows only in full screen, never during an ad unless the ad has just ended, and
    // never for VR content.
    if (!isFullScreen())
        return;
    auto d = controlDelegate();
    if (!adJustEnded && d && d->isADPlaying())
        return;
    const auto k = kind();
    if (k == PlayModelType::VRLive || k == PlayModelType::VRVideo)
        return;
    if (guide().show)
        guide().show(k == PlayModelType::Live ? 2 : 1, *this);
}

// ---- Layout ----

void OVPlayerControlView::makeSubViewsConstraints()
{
    using namespace ControlMetrics;
    for (auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{m_activity, audioBackground, loadErrorView, beforeView})
        view->makeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(0.0); });
    topLandSpaceView->makeConstraints([&](ui::ConstraintMaker& make) {
        // The top and bottom constraints are kept so that full-screen showing and hiding can slide
        // the bars by changing the offset.
        m_topLandTop = make.top.equalTo(0.0);
        make.left.equalTo(0.0);
        make.right.equalTo(0.0);
        make.height.equalTo(key("Player_nav_full_height") + 20);
    });
    topPortraitView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(0.0);
        make.left.equalTo(0.0);
        make.right.equalTo(0.0);
        make.height.equalTo(key("Player_nav_height"));
    });
    bottomView->remakeConstraints([&](ui::ConstraintMaker& make) {
        m_bottomBottom = make.bottom.equalTo(0.0);
        make.left.equalTo(0.0);
        make.right.equalTo(0.0);
        make.height.equalTo(key("Player_nav_height"));
    });
    playButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.center.equalTo(ui::Point(0, 0));
        make.width.equalTo(key("Player_icon_size"));
        make.height.equalTo(key("Player_icon_size"));
    });
    gestureView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.center.equalTo(ui::Point(0, 0));
        make.width.equalTo(120.0);
        make.height.equalTo(120.0);
    });
    brightnessView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.center.equalTo(ui::Point(0, 0));
        make.width.equalTo(155.0);
        make.height.equalTo(155.0);
    });
    dataRateView->makeConstraints([&](ui::ConstraintMaker& make) {
        // With the right edge offset by the chooser's own width, the chooser sits just outside the
        // layer; showChangeRateView moves the offset to 0 to slide it in.
        make.top.equalTo(0.0);
        make.bottom.equalTo(0.0);
        make.width.equalTo(kChooserWidth);
        m_rateRight = make.right.equalTo(kChooserWidth);
    });
}

void OVPlayerControlView::layoutBadNetAlertLabel()
{
    using namespace ControlMetrics;
    // Font size and top position depend on the screen class: large uses 18 at 225, medium 17 at
    // 205 and small 16 at 200. The label's height equals the font size.
    const double size = byClass(18.0, 17.0, 16.0);
    netAlertLabel = std::make_shared<ui::Label>();
    netAlertLabel->setBackgroundColor(ui::Color::clear());
    netAlertLabel->setFont(GeneralUtils::getSystemFontWith(float(size), false));
    netAlertLabel->setTextAlignment(ui::TextAlignment::Center);
    netAlertLabel->setTextColor(ui::Color::white());
    netAlertLabel->setTextShadowOffset(ui::Size(0, 0.5));
    netAlertLabel->setTextShadowColor(ui::Color(0, 0, 0, 0.8));
    netAlertLabel->setHidden(true);
    ui::ParagraphStyle paragraph;
    paragraph.alignment = ui::TextAlignment::Center;
    ui::TextAttributes attributes;
    attributes.font = GeneralUtils::getSystemFontWith(float(size), false);
    attributes.paragraph = paragraph;
    netAlertLabel->setAttributedText(ui::AttributedString("当前网络缓慢，建议切换至低清晰度观看", attributes));
    addSubview(netAlertLabel);
    netAlertLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(byClass(225.0, 205.0, 200.0));
        make.height.equalTo(size);
        make.width.equalTo(330.0);
        make.centerX.equalTo(0.0);
    });
}

// ---- Bars ----

void OVPlayerControlView::scheduleHide()
{
    std::weak_ptr<base::Object> weak = weak_from_this();
    // A one-shot timer that replaces m_hideTimer; the callers cancel the previous one first.
    m_hideTimer = base::Timer::scheduled(kAutoHide, false, [this, weak](base::Timer&) {
        if (weak.lock())
            hideControlView();
    });
}

void OVPlayerControlView::cancelDelayFunction()
{
    if (m_hideTimer) {
        m_hideTimer->invalidate();
        m_hideTimer.reset();
    }
}

void OVPlayerControlView::setBarsAlpha(double alpha)
{
    // The play button fades together with the three bars.
    for (auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{topLandSpaceView, topPortraitView, bottomView, playButton})
        view->setAlpha(alpha);
}

void OVPlayerControlView::showOrHiddenControlView()
{
    // While the chooser is open, a tap closes it and shows the bars, even in the middle of an
    // animation.
    if (isShowChangeRateView) {
        hiddenChangeRateView();
        showControlView();
        return;
    }
    // Taps are ignored mid-animation and while the error view is up.
    if (isAnimailing || isShowErrorView)
        return;
    if (isShowingControlView)
        hideControlView();
    else
        showControlView();
}

void OVPlayerControlView::showControlView()
{
    // Nothing is shown while loading, while the error view is up, or while the ad overlay is
    // visible.
    if (isShowLoadingView() || isShowErrorView || !beforeView->isHidden())
        return;
    // During lights-off play the shared bar takes the place of the layer's bars. The state flag is
    // set at once, the play button stays transparent, and the hide timer is restarted.
    if (isLightsOffPlay()) {
        isShowingControlView = true;
        BigLightControl::showBigControlView(true);
        playButton->setAlpha(0);
        cancelDelayFunction();
        scheduleHide();
        return;
    }
    std::weak_ptr<base::Object> weak = weak_from_this();
    auto done = [this, weak](bool) {
        if (!weak.lock())
            return;
        // The completion ignores its finished flag, so the state flags are updated even when the
        // animation is cut short.
        if (isFullScreen()) {
            topLandSpaceView->setAlpha(1);
            bottomView->setAlpha(1);
            topPortraitView->setAlpha(1);
        }
        isShowingControlView = true;
        isAnimailing = false;
    };
    if (isFullScreen()) {
        // In full screen the portrait bar is hidden, and the landscape and bottom bars slide back
        // from the offsets hideControlView gave them while the play button fades in.
        topPortraitView->setHidden(true);
        topLandSpaceView->setAlpha(1);
        bottomView->setAlpha(1);
        playButton->setAlpha(0);
        animationWillStart();
        ui::View::animate(
            kBarsAnimation,
            [&] {
                m_topLandTop->setOffset(0);
                m_bottomBottom->setOffset(0);
                layoutIfNeeded();
                playButton->setAlpha(1);
            },
            done);
    } else {
        // In the embedded view all four controls start at 0 and fade to 1 together.
        setBarsAlpha(0);
        animationWillStart();
        ui::View::animate(
            kBarsAnimation, [&] { setBarsAlpha(1); }, done);
    }
    cancelDelayFunction();
    scheduleHide();
}

void OVPlayerControlView::hideControlView()
{
    // During lights-off play the shared bar fades out and the timer is cancelled without a new
    // one.
    if (isLightsOffPlay()) {
        isShowingControlView = false;
        BigLightControl::hiddenBigControlView(true);
        cancelDelayFunction();
        playButton->setAlpha(0);
        return;
    }
    std::weak_ptr<base::Object> weak = weak_from_this();
    if (isFullScreen()) {
        // The portrait bar is left as it is while loading.
        if (!isShowLoadingView())
            topPortraitView->setHidden(true);
        // The heights are read before the animation, so the offsets push each bar exactly past its
        // edge: a 64-high top bar gets a top offset of -64.
        const double h1 = topLandSpaceView->bounds().size.height;
        const double h2 = bottomView->bounds().size.height;
        animationWillStart();
        ui::View::animate(
            kBarsAnimation,
            [&] {
                m_topLandTop->setOffset(-h1);
                m_bottomBottom->setOffset(h2);
                layoutIfNeeded();
                playButton->setAlpha(0);
            },
            [this, weak](bool) {
                if (!weak.lock())
                    return;
                topLandSpaceView->setAlpha(0);
                topPortraitView->setAlpha(0);
                bottomView->setAlpha(0);
                isShowingControlView = false;
                isAnimailing = false;
            });
    } else {
        // The back buttons are refreshed both before and after the fade.
        updateSubElementHidden();
        animationWillStart();
        ui::View::animate(
            kBarsAnimation, [&] { setBarsAlpha(0); },
            [this, weak](bool) {
                if (!weak.lock())
                    return;
                updateSubElementHidden();
                isShowingControlView = false;
                isAnimailing = false;
            });
    }
    cancelDelayFunction();
}

void OVPlayerControlView::setIsFullScreen(bool fullScreen)
{
    // The base class stores the flag first, so the isFullScreen calls below read the new value.
    PlayerControlLayer::setIsFullScreen(fullScreen);
    if (fullScreen) {
        topLandSpaceView->setHidden(false);
        topPortraitView->setHidden(true);
        // If the bars are hidden, the bottom bar stays off-screen at the same offset
        // hideControlView uses.
        m_bottomBottom->setOffset(isShowingControlView ? 0 : bottomView->bounds().size.height);
        showGuideView(false);
    } else {
        topPortraitView->setHidden(false);
        topLandSpaceView->setHidden(true);
        dataRateView->setHidden(true);
        m_bottomBottom->setOffset(0);
        removeGuide(false);
    }
    m_activity->setIsFullscreen(fullScreen);
    bottomView->setIsFullScreen(fullScreen);
    loadErrorView->setIsFullScreen(fullScreen);
    beforeView->setIsFullScreen(fullScreen);
    gestureControl->setIsFullscreen(fullScreen);
    audioBackground->setIsFullscreen(fullScreen);
    // The error view is raised above the panels that changed.
    if (isShowErrorView)
        bringSubviewToFront(loadErrorView);
    brightnessView->setHidden(true);
    updateSubElementHidden();
}

void OVPlayerControlView::updateSubElementHidden()
{
    // The portrait share button shows only for live content; in the embedded view the back buttons
    // are hidden.
    topPortraitView->shareButton->setHidden(!isLive());
    const bool embedded = !isFullScreen();
    for (auto& b :
         {topPortraitView->backButton, m_activity->backButton, loadErrorView->backButton, beforeView->backButton})
        b->setHidden(embedded);
    topPortraitView->updateButtonLayout();
    topLandSpaceView->updateButtonLayout();
}

void OVPlayerControlView::setDataRateList(const std::optional<std::vector<std::string>>& list)
{
    // For an absent or empty list, the button is titled from the stored default key; here VR live
    // counts as live.
    if (!list || list->empty()) {
        // the button is titled from the stored preference until the chooser answers
        const bool live = kind() == PlayModelType::Live || kind() == PlayModelType::VRLive;
        auto& settings = base::Settings::standard();
        std::string title = definitionTitle(settings.getString(live ? "defaultLiveUseType" : "defaultUsetype"), live);
        if (title.empty())
            title = live ? "自动" : "高清";
        bottomView->changeRateButton->setTitle(title, ui::ControlStateNormal);
        bottomView->changeRateButton->setTitle(title, ui::ControlStateHighlighted);
    }
    // The layer's keys are pushed before the list, so the chooser builds its rows against them.
    dataRateView->currentUseType = currentUseType;
    dataRateView->liveUseType = liveUseType;
    dataRateView->setDataRateList(list);
}

void OVPlayerControlView::showChangeRateView()
{
    isShowChangeRateView = true;
    // The chooser is unhidden before it slides, so the slide is visible.
    dataRateView->setHidden(false);
    bringSubviewToFront(dataRateView);
    ui::View::animate(kChooserSlide, [&] {
        m_rateRight->setOffset(0);
        layoutIfNeeded();
    });
}

void OVPlayerControlView::hiddenChangeRateView()
{
    bringSubviewToFront(dataRateView);
    std::weak_ptr<base::Object> weak = weak_from_this();
    ui::View::animate(
        kChooserSlide,
        [&] {
            m_rateRight->setOffset(kChooserWidth);
            layoutIfNeeded();
        },
        [this, weak](bool) {
            // The chooser is hidden and its flag cleared only when the slide completes.
            if (!weak.lock())
                return;
            dataRateView->setHidden(true);
            isShowChangeRateView = false;
        });
}

// ---- State display ----

void OVPlayerControlView::updatePlayButtonState(bool playing)
{
    playButton->setSelected(playing);
    // The shared bar is mirrored whenever the setting is on, even outside lights-off play.
    if (BigLightControl::isCloseLightOn())
        BigLightControl::bigControlView()->playButton->setSelected(playing);
    // In audio mode the cover turns while playing and pauses otherwise; in other modes its
    // animation is removed.
    if (PlayItemInfo::shareObject()->isAudioMode)
        setStopRotationAnimation(!playing);
    else
        removeRotationAnimation();
}

void OVPlayerControlView::updatePlayTime(float time, float duration)
{
    maxTimeValue = duration;
    currentItemTime = time;
    bottomView->updatePlayTime(time, duration);
    if (BigLightControl::isCloseLightOn())
        BigLightControl::bigControlView()->updatePlayTime(time, duration);
}

void OVPlayerControlView::updateDuration(double duration)
{
    maxTimeValue = duration;
    // Unlike updatePlayTime, this leaves the shared bar's duration as it was.
    bottomView->updateDurationTime(float(duration));
}

double OVPlayerControlView::getCurrentProgressSliderValue() const
{
    // During lights-off play the value comes from the shared bar's slider, because that is the one
    // being used.
    if (isLightsOffPlay())
        return BigLightControl::bigControlView()->progressSlider->value();
    return bottomView->progressSlider->value();
}

bool OVPlayerControlView::isLightsOffPlay() const
{
    // All four conditions must hold: the setting is on, the content is list play, the view is
    // embedded, and the app is showing its mask view.
    return BigLightControl::isCloseLightOn() && PlayItemInfo::isPlayListType() && !isFullScreen()
        && AppDelegate::shared()->isShowMaskView;
}

// ---- Drags over the picture ----

void OVPlayerControlView::touchesBegan(const ui::TouchSet& touches, const ui::Event& event)
{
    // Any touch removes the guide and marks it seen, including touches on VR video, which are not
    // passed on.
    removeGuide(true);
    if (PlayItemInfo::isPlayVRVideoType())
        return;
    gestureControl->touchesBegan(touches, event);
}

void OVPlayerControlView::touchesMoved(const ui::TouchSet& touches, const ui::Event& event)
{
    gestureControl->touchesMoved(touches, event);
}

void OVPlayerControlView::touchesEnded(const ui::TouchSet& touches, const ui::Event& event)
{
    // Seek state is settled before the gesture helper sees the end of the touch.
    endGestureMoved();
    gestureControl->touchesEnded(touches, event);
}

void OVPlayerControlView::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event)
{
    endGestureMoved();
    gestureControl->touchesCancelled(touches, event);
}

bool OVPlayerControlView::isNotHaveGestureStatus()
{
    // Drags are ignored outside full screen, while any panel or the bars are up, for VR or live
    // content, and while the ad overlay shows.
    if (!isFullScreen() || isShowErrorView || isShowLoadingView() || isShowingControlView || isShowChangeRateView)
        return true;
    if (PlayItemInfo::isPlayVRType() || PlayItemInfo::isPlayVRVideoType() || PlayItemInfo::isPlayLiveType())
        return true;
    return !beforeView->isHidden();
}

bool OVPlayerControlView::allowChangeSchedule()
{
    return !isNotHaveGestureStatus();
}

bool OVPlayerControlView::isChangingDataRate()
{
    return m_activity->isChangeDataRate;
}

void OVPlayerControlView::moveScheduleWithType(unsigned step)
{
    bringSubviewToFront(gestureView);
    gestureView->setAlpha(1);
    // The first step of a drag takes a snapshot of time and duration from the delegate. A
    // non-finite time becomes 0, and a non-finite or negative duration becomes 0.
    if (!isSchedule) {
        isSchedule = true;
        auto d = controlDelegate();
        nowTimeValue = d ? d->getPlayItemCurrentTime() : 0;
        maxTimeValue = d ? d->getPlayItemDuration() : 0;
        if (!std::isfinite(nowTimeValue))
            nowTimeValue = 0;
        if (!std::isfinite(maxTimeValue) || maxTimeValue < 0)
            maxTimeValue = 0;
    }
    // Each step moves 0.5% of the duration, clamped to the range: for 600 s that is 3 s per step.
    const double delta = maxTimeValue * 0.005;
    if (step == VQGestureStepForward) {
        nowTimeValue = std::min(nowTimeValue + delta, maxTimeValue);
        gestureView->setIsLeftImage(false);
    } else {
        nowTimeValue = std::max(nowTimeValue - delta, 0.0);
        gestureView->setIsLeftImage(true);
    }
    // Seconds are truncated toward zero before formatting.
    const std::string position = StringFormat::stringFormattedTimeFromSeconds(int64_t(nowTimeValue));
    const std::string duration = StringFormat::stringFormattedTimeFromSeconds(int64_t(maxTimeValue));
    // with no duration known the bubble and the slider stay at the start
    const double progress = maxTimeValue > 0 ? nowTimeValue / maxTimeValue : 0;
    gestureView->setTimeValue(position + "/" + duration, base::utf16Length(position), progress);
    // Only the sliders move during the drag; the delegate is told once, when endGestureMoved sends
    // SliderEnd.
    bottomView->progressSlider->setValue(progress);
    if (BigLightControl::isCloseLightOn())
        BigLightControl::bigControlView()->progressSlider->setValue(bottomView->progressSlider->value());
}

void OVPlayerControlView::moveVolumeWithType(unsigned step)
{
    auto& volume = media::SystemVolume::shared();
    const float v = volume.volume();
    // Steps are 0.05, but the volume snaps to an end once within 0.1 of it: 0.92 goes to 1.0, 0.5
    // goes to 0.55, and 0.08 going down becomes 0.
    if (step == VQGestureStepForward)
        volume.setVolume(v + 0.1f >= 1 ? 1.0f : v + 0.05f);
    else if (step == VQGestureStepBackward)
        volume.setVolume(v - 0.1f <= 0 ? 0.0f : v - 0.05f);
}

void OVPlayerControlView::moveBrightnessWithType(unsigned step)
{
    // a step during the fade keeps the panel up: the new animation cuts the fade short
    ui::View::animate(0, [&] { brightnessView->setAlpha(1); });
    // The panel is unhidden on every step, because hiddenBrightView's completion hides it.
    brightnessView->setHidden(false);
    if (step == VQGestureStepBackward)
        brightnessView->lessenBrightness();
    else if (step == VQGestureStepForward)
        brightnessView->addBrightness();
}

void OVPlayerControlView::moveVolumeGestureEnd(unsigned type)
{
    if (type == VQGestureVolume)
        ControlActionLog::send(149);
    else if (type == VQGestureBrightness)
        ControlActionLog::send(150);
}

void OVPlayerControlView::endGestureMoved()
{
    // Only a seek drag logs and sends SliderEnd. The state is reset on every end, and the
    // brightness fade runs each time.
    if (gestureControl->isSchedule) {
        ControlActionLog::send(151);
        updateSliderStatus(PlayerControlEventSliderEnd);
        gestureView->setAlpha(0);
    }
    gestureControl->isSchedule = false;
    isSchedule = false;
    nowTimeValue = 0;
    maxTimeValue = 0;
    hiddenBrightView();
}

void OVPlayerControlView::hiddenBrightView()
{
    // The panel fades from 1 over one second. Only a fade that runs to its end hides the panel and
    // restores its alpha for next time.
    brightnessView->setAlpha(1);
    std::weak_ptr<ui::View> panel = brightnessView;
    ui::View::animate(
        1.0, [&] { brightnessView->setAlpha(0); },
        [panel](bool finished) {
            auto view = panel.lock();
            if (!view || !finished)
                return;
            view->setHidden(true);
            view->setAlpha(1);
        });
}

float OVPlayerControlView::bottomSliderValue() const
{
    return float(getCurrentProgressSliderValue());
}

void OVPlayerControlView::setPlayButtonHidden(bool hidden)
{
    playButton->setHidden(hidden);
}

void OVPlayerControlView::showErrorViewStyle(int style)
{
    // The error view is raised above everything, and showOrHiddenControlView and showControlView
    // ignore taps while it is up.
    loadErrorView->setHidden(false);
    isShowErrorView = true;
    loadErrorView->setStyle(unsigned(style));
    bringSubviewToFront(loadErrorView);
}

void OVPlayerControlView::removeErrorView()
{
    loadErrorView->setHidden(true);
    isShowErrorView = false;
}

unsigned OVPlayerControlView::getCurrentFailStyle() const
{
    return loadErrorView->style();
}

void OVPlayerControlView::showBadNetAlertView()
{
    // The label shows only in full screen and only when it is not already up; it hides itself
    // after kHintTime.
    if (!isFullScreen() || !netAlertLabel->isHidden())
        return;
    netAlertLabel->setHidden(false);
    std::weak_ptr<base::Object> weak = weak_from_this();
    m_hintTimer = base::Timer::scheduled(kHintTime, false, [this, weak](base::Timer&) {
        if (weak.lock())
            hideBadNetAlertView();
    });
}

void OVPlayerControlView::hideBadNetAlertView()
{
    if (!netAlertLabel->isHidden())
        netAlertLabel->setHidden(true);
}

void OVPlayerControlView::showADView()
{
    // The ad overlay hides the bars and the slider and removes the guide.
    beforeView->setHidden(false);
    hideControlView();
    bottomView->progressSlider->setHidden(true);
    removeGuide();
}

void OVPlayerControlView::hiddenADView()
{
    beforeView->setHidden(true);
    const auto k = kind();
    // The slider comes back for all content except the live kinds.
    bottomView->progressSlider->setHidden(k == PlayModelType::Live || k == PlayModelType::VRLive);
    // Passing true lets the guide show even though the delegate may still report the ad as
    // playing.
    showGuideView(true);
    if (controlDelegate())
        send(nullptr, PlayerControlEventAdHidden);
}

void OVPlayerControlView::setAudioBackgroundHidden(bool hidden)
{
    audioBackground->setHidden(hidden);
    // A visible audio background selects the audio/video switches and disables the definition
    // button; showing it also closes the ad overlay.
    topLandSpaceView->updateChangeButtonSelect(!hidden);
    topPortraitView->updateChangeButtonSelect(!hidden);
    bottomView->changeRateButton->setEnabled(hidden);
    if (!hidden)
        hiddenADView();
    bottomView->setIsFullScreen(isFullScreen());
}

void OVPlayerControlView::updateAudioImageView(const std::shared_ptr<base::Object>& item)
{
    // Without a list, the definition button is titled from the stored default.
    if (dataRateView->dataRateList().empty())
        setDataRateList(std::nullopt);
    auto video = std::dynamic_pointer_cast<PlayingVideoObject>(item);
    // Items that are not a PlayingVideoObject change nothing past the definition button.
    if (!video)
        return;
    setNavTitle(video->title);
    ui::ImageLoader::setImage(*audioBackground->circleImage, video->image, ui::Image::named("audio_logo"));
    // The plain background is set first. Live media keeps it, while other media replace it with a
    // blurred copy of the loaded image.
    audioBackground->audioImageV->setImage(ui::Image::named("audio-background"));
    if (video->isLiveMedia)
        return;
    std::weak_ptr<ui::ImageView> background = audioBackground->audioImageV;
    ui::ImageLoader::setImage(*audioBackground->audioImageV, video->image, ui::Image::named("audio-background"),
                              [background](std::shared_ptr<ui::Image> image, const auto&, bool) {
                                  if (auto view = background.lock(); view && image)
                                      view->setImage(image->blurredWithLight());
                              });
}

void OVPlayerControlView::setStopRotationAnimation(bool stop)
{
    // Stopping pauses the layer and keeps the animation. Starting adds the rotation when none
    // exists under the key and resets speed and time offset; otherwise it resumes the paused
    // layer.
    stopRotationAnimation = stop;
    auto& cover = *audioBackground->circleImage;
    if (stop) {
        cover.pauseLayer();
        return;
    }
    if (!cover.animationForKey(kCoverTurn)) {
        auto turn = ui::LayerAnimation::rotationZ(2 * M_PI, 20, 9.2233720368547758e18, true);
        turn->fillForwards = true;
        turn->removedOnCompletion = false;
        cover.addAnimation(kCoverTurn, turn);
        cover.setLayerSpeed(1);
        cover.setLayerTimeOffset(0);
        return;
    }
    cover.resumeLayer();
}

void OVPlayerControlView::removeRotationAnimation()
{
    auto& cover = *audioBackground->circleImage;
    // The layer's speed and offset are reset, so a later start begins from a clean layer.
    cover.removeAllAnimations();
    cover.setLayerSpeed(1);
    cover.setLayerTimeOffset(0);
}

void OVPlayerControlView::setNavTitle(const std::string& title)
{
    topLandSpaceView->setTitle(title);
    topPortraitView->setTitle(title);
    updateListPlayerTitleHidden(false);
    m_activity->setTitle(title);
}

void OVPlayerControlView::updateListPlayerTitleHidden(bool /*hidden*/)
{
    // the portrait bar never shows its title, whichever flag is given
    topPortraitView->titleLabel->setHidden(true);
}

void OVPlayerControlView::updateShareButton()
{
    // Here the landscape share button is always hidden; only updateVRShareButtonHidden can show
    // it, and only for VR kinds.
    topLandSpaceView->shareButton->setHidden(true);
    topLandSpaceView->updateButtonLayout();
}

void OVPlayerControlView::updateVRShareButtonHidden(bool hidden)
{
    const auto k = kind();
    const bool vr = k == PlayModelType::VRLive || k == PlayModelType::VRVideo;
    topLandSpaceView->shareButton->setHidden(vr ? hidden : true);
    topLandSpaceView->updateButtonLayout();
}

void OVPlayerControlView::updateChanegeButtonIsEnable(bool enable)
{
    topLandSpaceView->changeButton->setEnabled(enable);
    topPortraitView->changeButton->setEnabled(enable);
    loadErrorView->changeMp3Button->setEnabled(enable);
}

void OVPlayerControlView::updateChanegeButtonIsHidden(bool hidden)
{
    topLandSpaceView->setChangeButtonIsHidden(hidden);
    topPortraitView->setChangeButtonIsHidden(hidden);
    loadErrorView->setChangeMp3ButtonIsHidden(hidden);
}

// ---- The loading view and the ad overlay, as the player reaches them ----

void OVPlayerControlView::activityStartAnimating()
{
    // Each of these goes through activity(), so the loading view is raised to the front first.
    activity()->startAnimating();
}

void OVPlayerControlView::activityStartAnimatingInMidway(bool showAlert)
{
    activity()->startAnimatingInMidway(showAlert);
}

void OVPlayerControlView::activityStopAnimating()
{
    activity()->stopAnimating();
}

void OVPlayerControlView::activitySetBigPicImageViewWithUrl(const std::string& url)
{
    activity()->setBigPicImageViewWithUrl(url);
}

void OVPlayerControlView::activitySetHidden(bool hidden)
{
    activity()->setHidden(hidden);
}

bool OVPlayerControlView::activityIsLogoShow() const
{
    // These read m_activity directly and leave the stacking as it is.
    return m_activity->isLogoShow();
}

bool OVPlayerControlView::activityIsBigPicShow() const
{
    return m_activity->isBigPicShow();
}

void OVPlayerControlView::beforeViewSetTimeValue(int seconds)
{
    beforeView->setTimeValue(seconds);
}

void OVPlayerControlView::beforeViewSetInterfaceStyle(unsigned style)
{
    beforeView->setInterfaceStyle(style);
}

bool OVPlayerControlView::bottomVRMotionSelected() const
{
    return bottomView->vrMotionButton->isSelected();
}

bool OVPlayerControlView::bottomVRGlassSelected() const
{
    return bottomView->vrGlassButton->isSelected();
}
