/*
 * Implements the shared parts of the two title bars in VQTopBarBase, and each bar's own build and
 * layout. Each constructor adds its background and creates the buttons and title through the
 * base's init helpers, then configureLayoutConstraints places them; the layout anchors on those
 * buttons, so the helpers must run first. Buttons are squares of the navigation height centred on
 * centreView. The switch sits left of the share button, or at the right edge when sharing is
 * hidden, and each bar's placeTitleLabel fits the title.
 */
#include "app/controls/VQTopNavgationView.h"

#include "app/controls/ControlMetrics.h"
#include "app/foundation/GeneralUtils.h"
#include "app/player/PlayItemInfo.h"
#include "platform/ui/Constraint.h"

namespace {

// Height of the status bar band above clearView in the full-screen bar.
constexpr double kStatusBand = 20;

// Sized by screen class: 18, 17 or 16 points.
ui::Font titleFont()
{
    return GeneralUtils::getSystemFontWith(float(ControlMetrics::byClass(18.0, 17.0, 16.0)), false);
}

// The switch starts hidden for feed, VR and audio programme play.
bool switchStartsHidden()
{
    return PlayItemInfo::isPlayListType() || PlayItemInfo::isPlayVRType() || PlayItemInfo::isPlayFMType()
        || PlayItemInfo::isPlayVRVideoType() || PlayItemInfo::isPlayFMDownLoadType();
}

} // namespace

void VQTopBarBase::initBackButton(const char* normal, const char* highlighted)
{
    backButton = ControlMetrics::imageButton(normal, highlighted);
    addSubview(backButton);
}

void VQTopBarBase::initeShareButton()
{
    shareButton = ControlMetrics::imageButton("landscape_share", "landscape_share_select");
    addSubview(shareButton);
}

void VQTopBarBase::initChangeButton(bool highlightedAsNormal)
{
    // With highlightedAsNormal the normal picture's name is passed again as the middle picture;
    // otherwise that name is empty.
    changeButton = ControlMetrics::imageButton("OVPlayer_changeIcon", highlightedAsNormal ? "OVPlayer_changeIcon" : "",
                                               "OVPlayer_changeIcon_select");
    changeButton->setImage(ui::Image::named("OVPlayer_changeIcon_disable"), ui::ControlStateDisabled);
    // Read from the shared play item once, when the bar is built; later changes go through
    // setChangeButtonIsHidden.
    changeButton->setHidden(switchStartsHidden());
    addSubview(changeButton);
}

void VQTopBarBase::initTitleLabel()
{
    titleLabel = std::make_shared<TZLabel>();
    // Top alignment keeps a one-line title at the top of its two-line box.
    titleLabel->setVerticalAlignment(TZLabel::VerticalAlignmentTop);
    titleLabel->setNumberOfLines(2);
    titleLabel->setTextAlignment(ui::TextAlignment::Left);
    titleLabel->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    titleLabel->setBackgroundColor(ui::Color::clear());
    titleLabel->setTextColor(ui::Color(1, 1, 1, 1));
    titleLabel->setTextShadowColor(ui::Color(0, 0, 0, 0.8));
    titleLabel->setTextShadowOffset(ui::Size(0, 0.5));
    titleLabel->setFont(titleFont());
    addSubview(titleLabel);
}

void VQTopBarBase::setTitle(const std::string& title)
{
    m_title = title;
    titleLabel->setText(title);
    updateTitleLabelLayout();
}

void VQTopBarBase::setChangeButtonIsHidden(bool hidden)
{
    changeButton->setHidden(hidden);
    updateButtonLayout();
}

void VQTopBarBase::updateChangeButtonSelect(bool selected)
{
    changeButton->setSelected(selected);
    // The normal-state picture is swapped too, so the switch shows the selected picture even in
    // its normal state.
    changeButton->setImage(ui::Image::named(selected ? "OVPlayer_changeIcon_select" : "OVPlayer_changeIcon"),
                           ui::ControlStateNormal);
}

void VQTopBarBase::placeSquare(ui::ConstraintMaker& make)
{
    const double N = ControlMetrics::key("Player_nav_height");
    // Every button of both bars goes through here: centred vertically on centreView and N points
    // square.
    make.centerY.equalTo(centreView().centerYAnchor());
    make.width.equalTo(N);
    make.height.equalTo(N);
}

void VQTopBarBase::updateButtonLayout()
{
    changeButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        // When the share button is hidden, the switch moves to the right edge instead of leaving a
        // gap.
        if (shareButton->isHidden())
            make.right.equalTo(0.0);
        else
            make.right.equalTo(shareButton->leftAnchor());
        placeSquare(make);
    });
    shareButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(0.0);
        placeSquare(make);
    });
}

void VQTopBarBase::updateTitleLabelLayout()
{
    titleLabel->remakeConstraints([&](ui::ConstraintMaker& make) { placeTitleLabel(make); });
}

VQTopNavgationView::VQTopNavgationView()
{
    clearView = std::make_shared<ui::View>();
    clearView->setBackgroundColor(ui::Color::clear());
    addSubview(clearView);
    bgImgView = std::make_shared<ui::ImageView>(ui::Image::named("OVPlayer_top_bg"));
    addSubview(bgImgView);
    initBackButton("OVPlayer_fullBack", "OVPlayer_fullBack_select");
    initeShareButton();
    initChangeButton(false);
    initTitleLabel();
    configureLayoutConstraints();
}

void VQTopNavgationView::configureLayoutConstraints()
{
    bgImgView->setImage(ui::Image::named("OVPlayer_top_bg"));
    clearView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(0.0);
        make.right.equalTo(0.0);
        make.bottom.equalTo(0.0);
        // Leaves the top 20 points for the status bar; the buttons and the title centre on the
        // band below.
        make.top.equalTo(kStatusBand);
    });
    bgImgView->makeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(0.0); });
    backButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(0.0);
        placeSquare(make);
    });
    updateButtonLayout();
    updateTitleLabelLayout();
}

void VQTopNavgationView::placeTitleLabel(ui::ConstraintMaker& make)
{
    // The title sits between the back and share buttons, centred vertically on clearView.
    make.left.equalTo(backButton->rightAnchor());
    make.right.equalTo(shareButton->leftAnchor());
    make.centerY.equalTo(clearView->centerYAnchor());
    make.height.equalTo(GeneralUtils::autoSaleLabelHeight(titleLabel->font(), 5, 1));
}

VQTopPortraitNavgationView::VQTopPortraitNavgationView()
{
    bgImgView = std::make_shared<ui::ImageView>();
    bgImgView->setBackgroundColor(ui::Color::clear());
    addSubview(bgImgView);
    initBackButton("OVPlayer_nofullBack", "OVPlayer_nofullBack_select");
    initeShareButton();
    initChangeButton(true);
    programmeButton = ControlMetrics::imageButton("OVPlayer_list", "OVPlayer_list_select");
    // The programme button shows only for live play.
    programmeButton->setHidden(!PlayItemInfo::isPlayLiveType());
    addSubview(programmeButton);
    initTitleLabel();
    configureLayoutConstraints();
}

void VQTopPortraitNavgationView::configureLayoutConstraints()
{
    bgImgView->makeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(0.0); });
    // The back and programme buttons get the same left-edge square.
    for (auto& button : {backButton, programmeButton})
        button->makeConstraints([&](ui::ConstraintMaker& make) {
            make.left.equalTo(0.0);
            placeSquare(make);
        });
    updateButtonLayout();
    updateTitleLabelLayout();
}

void VQTopPortraitNavgationView::placeTitleLabel(ui::ConstraintMaker& make)
{
    const double L = ControlMetrics::key("Common_left_offset");
    // For list play the title spans the bar with the common margin on each side instead of sitting
    // between the buttons.
    if (PlayItemInfo::isPlayListType()) {
        make.left.equalTo(L);
        make.right.equalTo(-L);
    } else {
        make.left.equalTo(backButton->rightAnchor());
        make.right.equalTo(shareButton->leftAnchor());
    }
    make.top.equalTo(L);
    // The title box is placed at the common margin from the top; the last argument is 2 here
    // against 1 in the full-screen bar.
    make.height.equalTo(GeneralUtils::autoSaleLabelHeight(titleLabel->font(), 5, 2));
}
