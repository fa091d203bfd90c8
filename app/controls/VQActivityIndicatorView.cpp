/*
 * Drives a loading overlay that switches between looks by toggling subview visibility and
 * re-pinning constraints. startAnimating shows the first-load or picture-loading look,
 * startAnimatingInMidway shows the transparent stall look, and stopAnimating hides the overlay and
 * halts the rotation. The isPictureLoading and isChangeDataRate flags, which the owner sets,
 * choose among the looks. Layout runs through updateConstraints, which adds the title and indicate
 * labels on its first pass and hands off to arrange. arrange switches to the definition-change
 * look when full screen and isChangeDataRate are both set, and hiddenWithAnimation clears that
 * flag, so the look lasts for one showing.
 */
#include "app/controls/VQActivityIndicatorView.h"

#include "app/controls/ControlMetrics.h"
#include "app/foundation/AppState.h"
#include "app/foundation/GeneralUtils.h"
#include "app/player/PlayItemInfo.h"
#include "platform/base/Settings.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageLoader.h"

#include <cfloat>
#include <cmath>

namespace {

// Animation key shared by startRomation, stopRomation and isAnimating, so all three find the same
// rotation.
constexpr const char* kRotation = "Rotation";
// Opaque dark grey behind the first-load and picture-loading looks; the stall and
// definition-change looks switch to clear instead.
const ui::Color kCover = ui::Color(51 / 255.0, 51 / 255.0, 51 / 255.0, 1);

std::shared_ptr<ui::Label> whiteLabel()
{
    auto label = std::make_shared<ui::Label>();
    label->setTextColor(ui::Color::white());
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

// Casts a dark shadow dy points below the text; 0 puts the shadow directly under the glyphs.
void shadow(ui::Label& label, double dy)
{
    label.setTextShadowColor(ui::Color(0, 0, 0, 0.8));
    label.setTextShadowOffset(ui::Size(0, dy));
}

ui::Font systemFont(double size)
{
    return GeneralUtils::getSystemFontWith(float(size), false);
}

} // namespace

VQActivityIndicatorView::VQActivityIndicatorView()
{
    using namespace ControlMetrics;
    setBackgroundColor(kCover);
    picBigImgView = std::make_shared<ui::ImageView>();
    addSubview(picBigImgView);
    logoImgView = std::make_shared<ui::ImageView>(ui::Image::named("OVPlayer_loadinglogo"));
    addSubview(logoImgView);
    loadingBGView = std::make_shared<ui::View>();
    loadingBGView->setBackgroundColor(ui::Color(40 / 255.0, 40 / 255.0, 40 / 255.0, 0.4));
    loadingBGView->setCornerRadius(key("Player_icon_size") / 2);
    loadingBGView->setClipsToBounds(true);
    loadingBGView->setHidden(true);
    addSubview(loadingBGView);
    picLoadImgView = std::make_shared<ui::ImageView>(ui::Image::named("OVPlayer_picloading"));
    picLoadImgView->setHidden(true);
    addSubview(picLoadImgView);
    loadingLabel = whiteLabel();
    loadingLabel->setText("Loading");
    loadingLabel->setTextAlignment(ui::TextAlignment::Center);
    loadingLabel->setFont(systemFont(byClass(10.0, 10.0, 8.0)));
    shadow(*loadingLabel, 0.5);
    loadingLabel->setHidden(true);
    addSubview(loadingLabel);
    activeImgView = std::make_shared<ui::ImageView>(ui::Image::named("OVPlayer_loadingImg"));
    addSubview(activeImgView);
    alertLabel = whiteLabel();
    alertLabel->setTextAlignment(ui::TextAlignment::Center);
    alertLabel->setFont(systemFont(byClass(18.0, 17.0, 16.0)));
    alertLabel->setCornerRadius(5);
    alertLabel->setClipsToBounds(true);
    shadow(*alertLabel, 0.5);
    alertLabel->setHidden(true);
    addSubview(alertLabel);
    backButton = imageButton("OVPlayer_nofullBack", "OVPlayer_nofullBack_select");
    addSubview(backButton);
    titleLabel = whiteLabel();
    titleLabel->setTextAlignment(ui::TextAlignment::Center);
    titleLabel->setFont(systemFont(byClass(18.0, 17.0, 16.0)));
    indicateLabel = whiteLabel();
    indicateLabel->setText("即将播放");
    indicateLabel->setFont(systemFont(byClass(18.0, 17.0, 16.0)));
    // titleLabel and indicateLabel are not added as subviews here; the first updateConstraints
    // pass, which this schedules, adds them.
    setNeedsUpdateConstraints();
    // The icons begin turning at once, before startAnimating has chosen a look.
    startRomation();
}

const std::map<std::string, std::string>& VQActivityIndicatorView::liveRateDic()
{
    // Filled on first use and kept afterwards. Each name is two characters, which is exactly the
    // span changedVideoDataRate colours red.
    if (m_liveRateDic.empty())
        m_liveRateDic = {{"video", "自动"}, {"videoH", "高清"}, {"videoM", "标清"}, {"videoL", "流畅"}};
    return m_liveRateDic;
}

const std::map<std::string, std::string>& VQActivityIndicatorView::videoRateDic()
{
    if (m_videoRateDic.empty())
        m_videoRateDic = {{"mp41M", "超清"}, {"mp4500k", "高清"}, {"mp4350k", "标清"}};
    return m_videoRateDic;
}

bool VQActivityIndicatorView::isAnimating() const
{
    // Only activeImgView is checked; startRomation and stopRomation always handle both icons
    // together, so one stands for the pair.
    return activeImgView->animationForKey(kRotation) != nullptr;
}

void VQActivityIndicatorView::startRomation()
{
    // Avoids stacking a second rotation on a running one.
    if (isAnimating())
        return;
    for (auto& view : {activeImgView, picLoadImgView}) {
        // One full turn every 1.6 seconds, repeated FLT_MAX times, passing the currently presented
        // rotation of the view.
        auto turn = ui::LayerAnimation::rotationZ(float(2 * M_PI), 1.6, FLT_MAX, false, view->presentationRotation());
        // Kept after completion and held at its end value, so the icon does not snap back.
        turn->removedOnCompletion = false;
        turn->fillForwards = true;
        view->addAnimation(kRotation, turn);
    }
}

void VQActivityIndicatorView::stopRomation()
{
    activeImgView->removeAnimationForKey(kRotation);
    picLoadImgView->removeAnimationForKey(kRotation);
}

void VQActivityIndicatorView::checkPlayTimeStart()
{
    // the time to the first picture is measured from a start over the cover or the picture
    if (isBigPicShow() || isLogoShow())
        GeneralUtils::resetDiffPlayTime(true);
}

void VQActivityIndicatorView::bringToFrontOfParent()
{
    if (auto parent = superview())
        parent->bringSubviewToFront(std::static_pointer_cast<ui::View>(shared_from_this()));
}

void VQActivityIndicatorView::startAnimating()
{
    // Runs before any visibility changes, so it sees whether the big picture or the logo was
    // showing from the previous look.
    checkPlayTimeStart();
    bringToFrontOfParent();
    // Picture loading shows the item's picture with the disc, the turning icon and "Loading" on
    // top; otherwise the logo, turning icon, "即将播放" and the title show on the dark cover.
    if (isPictureLoading) {
        logoImgView->setHidden(true);
        picBigImgView->setHidden(false);
        picLoadImgView->setHidden(false);
        bringSubviewToFront(picLoadImgView);
        loadingBGView->setHidden(false);
        loadingLabel->setHidden(false);
        activeImgView->setHidden(true);
        indicateLabel->setHidden(true);
        titleLabel->setHidden(true);
    } else {
        logoImgView->setHidden(false);
        picBigImgView->setHidden(true);
        picLoadImgView->setHidden(true);
        loadingBGView->setHidden(true);
        loadingLabel->setHidden(true);
        activeImgView->setHidden(false);
        indicateLabel->setHidden(false);
        titleLabel->setHidden(false);
    }
    alertLabel->setHidden(true);
    backButton->setHidden(false);
    setBackgroundColor(kCover);
    setHidden(false);
    setAlpha(1);
    // Restored because startAnimatingInMidway replaces this text and sets a 0.5 shadow.
    indicateLabel->setText("即将播放");
    shadow(*indicateLabel, 0);
    startRomation();
    // Only a pending definition change forces an immediate pass here; in full screen that pass
    // makes arrange switch to the definition-change look.
    if (isChangeDataRate)
        updateConstraints();
}

void VQActivityIndicatorView::startAnimatingInMidway(bool showAlert)
{
    bringToFrontOfParent();
    setBackgroundColor(ui::Color::clear());
    setAlpha(1);
    setHidden(false);
    titleLabel->setHidden(true);
    logoImgView->setHidden(true);
    indicateLabel->setText("正在载入...");
    shadow(*indicateLabel, 0.5);
    indicateLabel->setHidden(false);
    indicateLabel->setBackgroundColor(ui::Color::clear());
    // Before the first constraint pass the label has no parent yet, so it is raised only once it
    // is a subview.
    if (indicateLabel->superviewPtr() == this)
        bringSubviewToFront(indicateLabel);
    activeImgView->setHidden(false);
    // The alert shows only in full screen when the caller asks for it; outside full screen, the
    // constraint pass below hides it again.
    alertLabel->setHidden(!(m_isFullscreen && showAlert));
    if (!m_isFullscreen)
        picLoadImgView->setHidden(true);
    backButton->setHidden(!m_isFullscreen);
    startRomation();
    // Runs at once rather than being scheduled, so the new text's width recentres the row before
    // the view is seen.
    updateConstraints();
}

void VQActivityIndicatorView::stopAnimating()
{
    auto state = AppState::current();
    // diffPlayTime is reset only when an app state exists and its value is still 0.
    if (state && state->diffPlayTime == 0)
        GeneralUtils::resetDiffPlayTime(false);
    // A duration of 0 hides the overlay synchronously, before the rotation is removed.
    hiddenWithAnimation(0);
    stopRomation();
}

void VQActivityIndicatorView::hiddenWithAnimation(double duration)
{
    // The weak pointer lets a deferred animation block notice that the view is gone and do
    // nothing, even though the block still captures this.
    std::weak_ptr<ui::View> weak = std::static_pointer_cast<ui::View>(shared_from_this());
    auto hide = [this, weak] {
        if (!weak.lock())
            return;
        setAlpha(0);
        setHidden(true);
        logoImgView->setHidden(true);
        picLoadImgView->setHidden(true);
        loadingLabel->setHidden(true);
        loadingBGView->setHidden(true);
        picBigImgView->setHidden(true);
        // Clearing the flag ends the definition-change look, so the next full-screen pass lays out
        // the ordinary look.
        if (isChangeDataRate)
            isChangeDataRate = false;
    };
    // A zero or negative duration runs the block at once; otherwise it runs inside an ease-out
    // animation.
    if (duration <= 0)
        hide();
    else
        ui::View::animate(duration, 0, ui::AnimationOptionCurveEaseOut, hide);
}

void VQActivityIndicatorView::setHidden(bool hidden)
{
    ui::View::setHidden(hidden);
    if (hiddenDidChange)
        hiddenDidChange();
}

void VQActivityIndicatorView::setTitle(const std::string& title)
{
    titleLabel->setText(title);
    // The title's text width sets the title label's width and left edge, so a new title needs a
    // constraint pass.
    setNeedsUpdateConstraints();
}

void VQActivityIndicatorView::setIsFullscreen(bool fullScreen)
{
    m_isFullscreen = fullScreen;
    // Re-lays out at once, since the whole arrangement differs between full screen and portrait.
    updateConstraints();
}

void VQActivityIndicatorView::setBigPicImageViewWithUrl(const std::string& url)
{
    ui::ImageLoader::setImage(*picBigImgView, url, ui::Image::named("home_pic_default"));
}

void VQActivityIndicatorView::updateConstraints()
{
    ui::View::updateConstraints();
    // Adds the two labels on the first pass; later passes find them already parented.
    for (auto& label : {titleLabel, indicateLabel})
        if (label->superviewPtr() != this)
            addSubview(label);
    if (m_isFullscreen) {
        arrange(true);
        return;
    }
    alertLabel->setHidden(true);
    // The indicate text is hidden when a picture load shows over the big picture, where "Loading"
    // takes its place.
    indicateLabel->setHidden(isPictureLoading && isBigPicShow());
    arrange(false);
}

void VQActivityIndicatorView::arrange(bool landscape)
{
    using namespace ControlMetrics;
    if (landscape && isChangeDataRate) {
        changedVideoDataRate();
        return;
    }
    logoImgView->setImage(nullptr);
    activeImgView->setImage(ui::Image::named("OVPlayer_loadingImg"));
    picLoadImgView->setImage(ui::Image::named("OVPlayer_picloading"));
    const double fontSize = landscape ? byClass(18.0, 17.0, 16.0) : byClass(14.0, 13.0, 13.0);
    indicateLabel->setFont(systemFont(fontSize));
    titleLabel->setFont(systemFont(fontSize));

    // W is the width to centre within: longSide() in landscape, shortSide() otherwise.
    const double W = landscape ? longSide() : shortSide();
    const double textWidth =
        GeneralUtils::getTextSizeWithFont(indicateLabel->font(), 0, 0, indicateLabel->text()).width;
    // The title width is its measured text width capped at 450 in landscape, and otherwise at 340
    // or 250 by screen class.
    const double cap = landscape ? 450.0 : byClass(340.0, 250.0, 250.0);
    const double titleWidth =
        std::min(cap, double(GeneralUtils::getTextSizeWithFont(titleLabel->font(), 0, 13, titleLabel->text()).width));
    const bool large = screenClass() == ScreenClass::Large;
    // Large screens get a 320/3 by 82/3 logo, about 106.7 by 27.3; the other classes get 106.5 by
    // 27.5.
    const ui::Size logo = large ? ui::Size(320.0 / 3, 82.0 / 3) : ui::Size(106.5, 27.5);
    const double rowHeight = key("Player_title_top") + 14 + 13;
    // T centres a block rowHeight tall in the available height. With a height of 211 and a
    // Player_title_top of 10, rowHeight is 37 and T is 87.
    const double T = ((landscape ? shortSide() : key("BigVideoPicCell_pic_height")) - rowHeight) / 2;
    const double icon = key("Player_icon_size");

    picBigImgView->remakeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(0.0); });
    for (auto& view : std::initializer_list<std::shared_ptr<ui::View>>{loadingBGView, picLoadImgView})
        view->remakeConstraints([&](ui::ConstraintMaker& make) {
            make.center.equalTo(ui::Point(0, 0));
            make.width.equalTo(icon);
            make.height.equalTo(icon);
        });
    // In landscape the loading label keeps the constraints from an earlier portrait pass.
    if (!landscape)
        loadingLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
            make.center.equalTo(ui::Point(0, 0));
            make.width.equalTo(icon);
            make.height.equalTo(icon);
        });
    logoImgView->remakeConstraints([&](ui::ConstraintMaker& make) {
        // Centred horizontally: with W at 375 and a logo 106.5 wide, the left edge is 134.25.
        make.left.equalTo((W - logo.width) / 2);
        make.top.equalTo(key(landscape ? "Player_full_logo_top" : "Player_logo_top"));
        make.width.equalTo(logo.width);
        make.height.equalTo(logo.height);
    });
    activeImgView->remakeConstraints([&](ui::ConstraintMaker& make) {
        // Centres the icon-and-text row, reserving 14 for the icon, 10 for the gap and the text
        // width plus 2. With W at 375 and text 70 wide, the left edge is (375 - 72 - 10 - 14) / 2
        // = 139.5.
        make.left.equalTo((W - (textWidth + 2) - 10 - 14) / 2);
        make.top.equalTo(T);
        make.width.equalTo(14.0);
        make.height.equalTo(14.0);
    });
    indicateLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(activeImgView->rightAnchor()).offset(key("Player_title_left"));
        make.top.equalTo(T);
        make.width.equalTo(textWidth + 2);
        make.height.equalTo(13.0);
    });
    titleLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo((W - titleWidth) / 2);
        make.top.equalTo(indicateLabel->bottomAnchor()).offset(key("Player_title_top"));
        make.width.equalTo(titleWidth);
        make.height.equalTo(13.0);
    });
    backButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(0.0);
        make.top.equalTo(0.0);
        make.width.equalTo(key("Player_nav_height"));
        make.height.equalTo(key("Player_nav_height"));
    });
    // In landscape the back button appears only in full screen; in portrait its visibility is left
    // as the chosen look set it.
    if (landscape)
        backButton->setHidden(!m_isFullscreen);
}

void VQActivityIndicatorView::changedVideoDataRate()
{
    using namespace ControlMetrics;
    setBackgroundColor(ui::Color::clear());
    setAlpha(1);
    alertLabel->setHidden(false);
    activeImgView->setHidden(false);
    for (auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             titleLabel, logoImgView, indicateLabel, picBigImgView, picLoadImgView, loadingLabel, loadingBGView})
        view->setHidden(true);
    activeImgView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.center.equalTo(ui::Point(0, 0));
        make.width.equalTo(14.0);
        make.height.equalTo(14.0);
    });
    // Live streams use the live table and the defaultLiveUseType setting; on-demand videos use the
    // video table and defaultUsetype.
    const bool live = PlayItemInfo::isPlayLiveType();
    auto& settings = base::Settings::standard();
    const auto& names = live ? liveRateDic() : videoRateDic();
    auto found = names.find(settings.getString(live ? "defaultLiveUseType" : "defaultUsetype"));
    // a stored key the tables do not know names no definition
    const std::string name = found != names.end() ? found->second : "";
    const double fontSize = byClass(18.0, 17.0, 16.0);
    ui::ParagraphStyle paragraph;
    paragraph.alignment = ui::TextAlignment::Center;
    ui::TextAttributes attributes;
    attributes.font = systemFont(fontSize);
    attributes.paragraph = paragraph;
    ui::AttributedString message(name + "切换中，请稍候...", attributes);
    // Colours the first two characters red, which covers the whole name for every entry in both
    // tables.
    message.setColor(ui::TextRange{0, 2}, ui::Color::rgba255(245, 67, 67));
    alertLabel->setAttributedText(message);
    alertLabel->setTextAlignment(ui::TextAlignment::Center);
    // The alert is 200 wide and as tall as the font size, centred horizontally below the turning
    // icon, with a gap that depends on the screen class.
    alertLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.width.equalTo(200.0);
        make.height.equalTo(fontSize);
        make.centerX.equalTo(0.0);
        make.top.equalTo(activeImgView->bottomAnchor()).offset(byClass(15.0, 15.0, 10.0));
    });
    backButton->setHidden(!m_isFullscreen);
}
