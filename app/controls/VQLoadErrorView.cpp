/*
 * Builds and lays out the error overlay. The constructor creates every subview once through
 * initElementView, then setStyle chooses which message label, which retry title and whether the
 * failure panel show. setIsFullScreen and setChangeMp3ButtonIsHidden rebuild every constraint
 * through arrange; nothing else positions the subviews. The shared PlayItemInfo object is read for
 * the content kind and the audio mode whenever a failure style is set or the layout is redone, so
 * the switch button's selected state follows it.
 */
#include "app/controls/VQLoadErrorView.h"

#include "app/controls/ControlMetrics.h"
#include "app/foundation/GeneralUtils.h"
#include "app/player/PlayItemInfo.h"

#include <algorithm>
#include <cmath>

namespace {

// One grey shared by the background view and the failure panel.
const ui::Color kGrey = ui::Color(0.2, 0.2, 0.2, 1);

// Makes a centred white label on a clear background with the given number of lines; all three
// message labels come from here.
std::shared_ptr<ui::Label> vqLoadErrorViewWhiteLabel(int lines)
{
    auto label = std::make_shared<ui::Label>();
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(ui::Color::white());
    label->setBackgroundColor(ui::Color::clear());
    label->setNumberOfLines(lines);
    return label;
}

// True only for the two audio programme kinds; setFailureTexts uses it to pick the audio or the
// video failure text.
bool isAudioKind(uint64_t kind)
{
    return kind == uint64_t(PlayModelType::FM) || kind == uint64_t(PlayModelType::FMDownLoad);
}

} // namespace

VQLoadErrorView::VQLoadErrorView(const ui::Rect& frame, unsigned style)
    : ui::View(frame)
    , m_style(style)
{
    initElementView();
    // Styles 0 and 1 go through setStyle. For any other value the constructor skips setStyle's
    // panel rule and the switch sync and only fills the failure texts, with m_style already
    // holding the value.
    if (style == 0 || style == 1) {
        setStyle(style);
    } else {
        // the panel stays hidden until a style is set
        setFailureTexts();
    }
}

void VQLoadErrorView::initElementView()
{
    using namespace ControlMetrics;
    bgImageView = std::make_shared<ui::ImageView>();
    addSubview(bgImageView);

    retryButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    retryButton->setCornerRadius(15);
    retryButton->setClipsToBounds(true);
    retryButton->setTitleColor(ui::Color::white(), ui::ControlStateNormal);
    retryButton->setTitleColor(ui::Color::white(), ui::ControlStateHighlighted);
    retryButton->setBackgroundImage(ui::Image::named("OVPlayer_retry"), ui::ControlStateNormal);
    retryButton->setBackgroundImage(ui::Image::named("OVPlayer_retry_click"), ui::ControlStateHighlighted);
    // The retry button's font is 16 points on three-times screens and 14 otherwise; its title
    // comes later from setStyle or setFailureTexts.
    retryButton->titleLabel()->setFont(
        GeneralUtils::getSystemFontWith(ScreenMode::isThreeTimes(base::DeviceProfile::current()) ? 16 : 14, false));
    addSubview(retryButton);

    contentLabel = vqLoadErrorViewWhiteLabel(1);
    addSubview(contentLabel);
    // Two lines for the mobile-network text; its text is fixed here, while contentLabel's text is
    // rewritten by each style.
    contentLabel3G = vqLoadErrorViewWhiteLabel(2);
    contentLabel3G->setText("您现在使用的是运营商网络，继续使用可能会产生流量费用");
    addSubview(contentLabel3G);

    // The failure panel is later pinned to all four edges by arrange and starts hidden; only a
    // failure style can show it.
    errorFaield = std::make_shared<ui::View>();
    errorFaield->setBackgroundColor(kGrey);
    errorFaield->setHidden(true);
    addSubview(errorFaield);
    retryMp3Button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    retryMp3Button->setBackgroundImage(ui::Image::named("OVPlayer_error_retry"), ui::ControlStateNormal);
    retryMp3Button->setBackgroundImage(ui::Image::named("OVPlayer_error_retry"), ui::ControlStateHighlighted);
    errorFaield->addSubview(retryMp3Button);
    changeMp3Button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    changeMp3Button->setBackgroundImage(ui::Image::named("OVPlayer_error_audio"), ui::ControlStateNormal);
    // The switch shows the audio picture normally and the video picture when selected, that is,
    // while audio mode is on.
    changeMp3Button->setBackgroundImage(ui::Image::named("OVPlayer_error_video"), ui::ControlStateSelected);
    errorFaield->addSubview(changeMp3Button);
    contentMp3Label = vqLoadErrorViewWhiteLabel(1);
    contentMp3Label->setText("加载失败，尝试刷新或播放音频吧");
    errorFaield->addSubview(contentMp3Label);
    syncAudioButton();

    backButton = imageButton("OVPlayer_nofullBack", "OVPlayer_nofullBack_select");
    addSubview(backButton);
}

void VQLoadErrorView::syncAudioButton()
{
    // Selected exactly while the shared play item is in audio mode.
    changeMp3Button->setSelected(PlayItemInfo::shareObject()->isAudioMode);
}

void VQLoadErrorView::setFailureTexts()
{
    // Hides the mobile-network label so that only one message shows.
    contentLabel->setText(isAudioKind(PlayItemInfo::shareObject()->modelType()) ? "加载音频失败" : "加载视频失败");
    contentLabel->setHidden(false);
    contentLabel3G->setHidden(true);
    retryButton->setTitle("点击重试", ui::ControlStateNormal);
    retryButton->setTitle("点击重试", ui::ControlStateHighlighted);
}

void VQLoadErrorView::setStyle(unsigned style)
{
    m_style = style;
    // Styles 0 and 1 hide the failure panel, show one of the two message labels, and give the
    // retry button different titles.
    if (style == 0) {
        contentLabel->setText("网络未连接，请检查网络设置");
        contentLabel->setHidden(false);
        contentLabel3G->setHidden(true);
        errorFaield->setHidden(true);
        retryButton->setTitle("点击重试", ui::ControlStateNormal);
        retryButton->setTitle("点击重试", ui::ControlStateHighlighted);
        return;
    }
    if (style == 1) {
        contentLabel->setHidden(true);
        contentLabel3G->setHidden(false);
        errorFaield->setHidden(true);
        retryButton->setTitle("继续播放", ui::ControlStateNormal);
        retryButton->setTitle("继续播放", ui::ControlStateHighlighted);
        return;
    }
    // Any other style: the failure panel shows unless the content is VR live, VR video, a list,
    // either audio kind, or a push payload item.
    auto context = PlayItemInfo::shareObject();
    const auto kind = PlayModelType(context->modelType());
    const bool noPanel = kind == PlayModelType::VRLive || kind == PlayModelType::VRVideo || kind == PlayModelType::List
        || kind == PlayModelType::FM || kind == PlayModelType::FMDownLoad
        || std::dynamic_pointer_cast<PlayPushPayload>(context->playVideo) != nullptr;
    errorFaield->setHidden(noPanel);
    syncAudioButton();
    setFailureTexts();
}

void VQLoadErrorView::setIsFullScreen(bool fullScreen)
{
    // Stored so that setChangeMp3ButtonIsHidden can lay out again in the same orientation.
    m_isFullScreen = fullScreen;
    arrange(fullScreen);
    syncAudioButton();
}

void VQLoadErrorView::setChangeMp3ButtonIsHidden(bool hidden)
{
    // A new arrangement is needed because retryMp3Button is centred when the switch is hidden and
    // moved left when the switch shows.
    changeMp3Button->setHidden(hidden);
    arrange(m_isFullScreen);
}

void VQLoadErrorView::arrange(bool landscape)
{
    using namespace ControlMetrics;
    bgImageView->setBackgroundColor(kGrey);
    // Font size by screen class. The three labels share it, and it is also the height of
    // contentMp3Label and part of the panel's vertical centring.
    const double F = byClass(18.0, 17.0, 16.0);
    for (auto& label : {contentLabel, contentLabel3G, contentMp3Label})
        label->setFont(GeneralUtils::getSystemFontWith(float(F), false));
    const double S = key("mp3_buttonSize");
    const double P = key("mp3_buttonPadding");
    const double N = key("Player_nav_height");
    // L is the height of contentLabel: 16 on three-times screens, 14 otherwise.
    const double L = ScreenMode::isThreeTimes(base::DeviceProfile::current()) ? 16 : 14;
    const auto& profile = base::DeviceProfile::current();
    // the player's width and height: in portrait the short side and the list picture's
    // height, in full screen the screen's bounds
    const double D = landscape ? profile.pointWidth : shortSide();
    const double H = landscape ? profile.pointHeight : key("BigVideoPicCell_pic_height");

    bgImageView->remakeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(0.0); });
    errorFaield->remakeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(0.0); });
    // When the switch is hidden, the retry button is centred by itself. Otherwise the pair of
    // S-wide buttons with gap P is centred across D with left = (D − P − 2S)/2. For D=375, S=50,
    // P=20: left=127.5 and the pair ends at 247.5, which leaves 127.5 on the right.
    const bool alone = changeMp3Button->isHidden();
    retryMp3Button->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.width.equalTo(S);
        make.height.equalTo(S);
        if (alone)
            make.centerX.equalTo(0.0);
        else
            make.left.equalTo((D - P - 2 * S) / 2);
        // Centres the block of button, gap and text vertically in H with top = (H − F − S − P)/2;
        // for H=211, F=16, S=50, P=20 this gives 62.5.
        make.top.equalTo((H - F - S - P) / 2);
    });
    changeMp3Button->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.width.equalTo(S);
        make.height.equalTo(S);
        make.left.equalTo(retryMp3Button->rightAnchor()).offset(P);
        make.centerY.equalTo(retryMp3Button->centerYAnchor());
    });
    contentMp3Label->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(10.0);
        make.right.equalTo(-10.0);
        make.height.equalTo(F);
        make.top.equalTo(retryMp3Button->bottomAnchor()).offset(P);
    });
    retryButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.width.equalTo(100.0);
        make.height.equalTo(30.0);
        make.centerX.equalTo(0.0);
        // The metrics offset is negated so the button sits that far above the bottom edge.
        make.bottom.equalTo(-key(landscape ? "Player_retry_full_offset" : "Player_retry_offset"));
    });
    contentLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        const double inset = landscape ? 100 : 20;
        make.left.equalTo(inset);
        make.right.equalTo(-inset);
        make.height.equalTo(L);
        make.top.equalTo(key(landscape ? "Player_Label_full_top" : "Player_Label_top"));
    });
    contentLabel3G->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(0.0);
        // Width by screen class, with slightly different values for landscape and portrait.
        make.width.equalTo(landscape ? byClass(300.0, 257.0, 248.0) : byClass(300.0, 255.0, 240.0));
        // never lower than the two lines it holds, so that neither is cut
        make.height.equalTo(std::max(screenClass() == ScreenClass::Large ? 49.0 : 42.0,
                                     std::ceil(2 * contentLabel3G->font().lineHeight())));
        make.top.equalTo(key(landscape ? "Player_Label3G_full_top" : "Player_Label3G_top"));
    });
    // The back button is an N×N square in the top-left corner, where N is the navigation bar
    // height.
    backButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(0.0);
        make.top.equalTo(0.0);
        make.width.equalTo(N);
        make.height.equalTo(N);
    });
}
