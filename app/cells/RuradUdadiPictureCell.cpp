/*
 * Builds the feed row of a picture channel: a title, a large picture with a play icon and
 * duration, and a bar with self-media name, play count, comment count and share. It also hosts the
 * list player over the picture and dims the row for the closelight mode. Every tap goes through
 * one button handler: owningCell finds the row and picButtonAction hands the tagged button to the
 * weak delegate. Two black masks are driven by notifications registered in the constructor and
 * removed in the destructor; all mask methods do nothing unless the closelight setting is on.
 * setCellObjectModel sets texts and hidden flags first, then updateLayoutConstraints reads those
 * flags to chain the bar's views from right to left.
 */
#include "app/cells/RuradUdadiPictureCell.h"

#include "app/cells/FeedCellParts.h"
#include "app/cells/PictureCellDelegate.h"
#include "app/foundation/AppState.h"
#include "app/foundation/GeneralUtils.h"
#include "app/model/OVChannelInfo.h"
#include "app/model/OVHomeInfo.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

using namespace FeedCellParts;

namespace {

// Alpha of a mask that is showing; a hidden mask is at 0.
constexpr double kRuradUdadiPictureCellMaskAlpha = 0.9;

// The row a view of it belongs to.
RuradUdadiPictureCell* owningCell(ui::View* view)
{
    for (; view; view = view->superviewPtr()) {
        if (auto* cell = dynamic_cast<RuradUdadiPictureCell*>(view))
            return cell;
    }
    return nullptr;
}

// Every mask method checks this setting first and returns early when it is off.
bool ruradUdadiPictureCellLightsOff()
{
    return base::Settings::standard().getBool("closelight");
}

// Box heights and caps of the bar's texts.
double nameHeight()
{
    return bySize(14, 14, 15);
}

// Height used for the count, comment and duration labels.
double smallHeight()
{
    return isLarge() ? 12 : 11;
}

// Upper limit on the name's width; userButton's width is also based on it.
double nameCap()
{
    return isLarge() ? 122 : 120;
}

// Both masks are built here. A tap on either calls showPlayerControlView on the row found by
// owningCell, so the handler keeps no pointer to the row.
std::shared_ptr<ui::View> makeMask()
{
    auto mask = std::make_shared<ui::View>();
    mask->setBackgroundColor(ui::Color::black());
    mask->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([](ui::GestureRecognizer& tap) {
        if (auto* cell = owningCell(tap.view()))
            cell->showPlayerControlView();
    }));
    return mask;
}

} // namespace

RuradUdadiPictureCell::RuradUdadiPictureCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    // Views are added in draw order, later ones on top. The main mask covers the title, bar and
    // their buttons; the picture container, player host, play button and player mask come after it
    // and lie above it.
    setClipsToBounds(true);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto content = contentView();
    content->setBackgroundColor(ui::Color::white());

    bgView = std::make_shared<ui::View>();
    bgView->setBackgroundColor(ui::Color::white());
    content->addSubview(bgView);

    shareImgView = std::make_shared<ui::ImageView>(ui::Image::named("home_cell_share"));
    content->addSubview(shareImgView);
    comNoImgView = std::make_shared<ui::ImageView>(ui::Image::named("home_cell_comNo"));
    content->addSubview(comNoImgView);

    iconImageView = createAvatarView(key("VideoPicCell_icon_height"));
    content->addSubview(iconImageView);

    titleLabel = createTitleLabel(2);
    content->addSubview(titleLabel);

    subTitleLabel = createGreyLabel();
    content->addSubview(subTitleLabel);
    playNumberLabel = createGreyLabel();
    content->addSubview(playNumberLabel);
    commNoLabel = createLabel();
    commNoLabel->setTextColor(greyText());
    commNoLabel->setTextAlignment(ui::TextAlignment::Right);
    content->addSubview(commNoLabel);

    lineView = std::make_shared<ui::View>();
    lineView->setBackgroundColor(ui::Color::rgba255(238, 238, 238));
    content->addSubview(lineView);

    // Each button's tag tells the delegate which area was tapped. spaceButton and topSpaceButton
    // share the detail tag.
    shareButton = createButton();
    shareButton->setTag(PictureCellDelegate::kShareTag);
    content->addSubview(shareButton);
    commButton = createButton();
    commButton->setTag(PictureCellDelegate::kCommentTag);
    content->addSubview(commButton);
    userButton = createButton();
    userButton->setTag(PictureCellDelegate::kUserTag);
    content->addSubview(userButton);
    spaceButton = createButton();
    spaceButton->setTag(PictureCellDelegate::kDetailTag);
    content->addSubview(spaceButton);
    topSpaceButton = createButton();
    topSpaceButton->setTag(PictureCellDelegate::kDetailTag);
    content->addSubview(topSpaceButton);

    // The main mask comes before the picture container, so the picture area stays above it and is
    // dimmed by maskPlayView instead.
    maskView = makeMask();
    content->addSubview(maskView);

    cellContentView = std::make_shared<ui::View>();
    cellContentView->setBackgroundColor(ui::Color::clear());
    content->addSubview(cellContentView);
    picImgView = std::make_shared<ui::ImageView>();
    cellContentView->addSubview(picImgView);
    playImgView = std::make_shared<ui::ImageView>(ui::Image::named("home_cell_picplay_icon"));
    cellContentView->addSubview(playImgView);
    bottomImageView = std::make_shared<ui::ImageView>(ui::Image::named("home_bigcell_bottom_bg"));
    bottomImageView->setBackgroundColor(ui::Color::clear());
    cellContentView->addSubview(bottomImageView);
    timeLabel = createLabel();
    timeLabel->setTextColor(ui::Color::white());
    timeLabel->setTextAlignment(ui::TextAlignment::Right);
    cellContentView->addSubview(timeLabel);

    // Empty host for the list player, laid over the picture container and under the play button.
    playBlackView = std::make_shared<ui::View>();
    playBlackView->setBackgroundColor(ui::Color::clear());
    content->addSubview(playBlackView);

    cellButton = createButton();
    cellButton->setTag(PictureCellDelegate::kPlayTag);
    content->addSubview(cellButton);

    // The player mask is added last, so it covers the player host and the play button.
    maskPlayView = makeMask();
    content->addSubview(maskPlayView);

    // One handler for all six buttons; it finds the row through owningCell, so the lambda captures
    // nothing.
    for (const auto& button : {shareButton, commButton, userButton, spaceButton, topSpaceButton, cellButton}) {
        button->addTarget(
            [](ui::Control& sender) {
                if (auto* cell = owningCell(&sender))
                    cell->picButtonAction(static_cast<ui::Button&>(sender));
            },
            ui::ControlEventTouchUpInside);
    }
    // The masks start out in the app-wide mask state before any layout or notification.
    updateMaskViewHiddenState();
    configureLayoutConstraints();
    addCellNotification();
}

RuradUdadiPictureCell::~RuradUdadiPictureCell()
{
    // Reset first, so any observer callback that still arrives finds the weak copy expired and
    // does nothing.
    m_alive.reset();
    removeCellNotification();
}

std::shared_ptr<ui::Label> RuradUdadiPictureCell::createLabel()
{
    return FeedCellParts::createLabel();
}

// Clear, custom buttons that only mark out tappable areas over the drawn views.
std::shared_ptr<ui::Button> RuradUdadiPictureCell::createButton()
{
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    button->setBackgroundColor(ui::Color::clear());
    return button;
}

void RuradUdadiPictureCell::configureLayoutConstraints()
{
    titleLabel->setFont(GeneralUtils::getSystemFontWith(static_cast<float>(bySize(18, 17, 16)), true));
    subTitleLabel->setFont(GeneralUtils::getSystemFontWith(14, false));
    const float small = isLarge() ? 12 : 11;
    playNumberLabel->setFont(GeneralUtils::getSystemFontWith(small, false));
    commNoLabel->setFont(GeneralUtils::getSystemFontWith(small, false));
    timeLabel->setFont(GeneralUtils::getSystemFontWith(small, false));

    auto content = contentView();
    const double left = key("Common_left_offset");
    // The picture container spans the full width, with a fixed height, sitting
    // BigPicCell_pic_bottom_offset above the row's bottom.
    cellContentView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(content);
        make.right.equalTo(content);
        make.bottom.equalTo(content).offset(-key("BigPicCell_pic_bottom_offset"));
        make.height.equalTo(key("BigVideoPicCell_pic_height"));
    });
    picImgView->makeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(cellContentView); });
    playImgView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.center.equalTo(picImgView);
        make.width.equalTo(key("VideoPicCell_play_height"));
        make.height.equalTo(key("VideoPicCell_play_height"));
    });
    lineView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(content);
        make.right.equalTo(content);
        make.bottom.equalTo(content);
        make.height.equalTo(key("BigPicCell_line_height"));
    });
    // The bar's background fills the space between the picture and the separator; the avatar is
    // centred on it vertically.
    bgView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(picImgView);
        make.right.equalTo(picImgView);
        make.top.equalTo(picImgView->bottomAnchor());
        make.bottom.equalTo(lineView->topAnchor());
    });
    bottomImageView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(cellContentView);
        make.right.equalTo(cellContentView);
        make.bottom.equalTo(cellContentView);
        make.height.equalTo(key("Shadow_video_bottom_height"));
    });
    iconImageView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.centerY.equalTo(bgView);
        make.left.equalTo(content).offset(left);
        make.width.equalTo(key("VideoPicCell_icon_height"));
        make.height.equalTo(key("VideoPicCell_icon_height"));
    });
    // The title fills from the row's top down to the picture, so its height is whatever the row
    // leaves.
    titleLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(content);
        make.left.equalTo(content).offset(left);
        make.right.equalTo(content).offset(-left);
        make.bottom.equalTo(cellContentView->topAnchor());
    });
    shareImgView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(content).offset(-left);
        make.centerY.equalTo(iconImageView);
        make.width.equalTo(key("VideoPicCell_share_height"));
        make.height.equalTo(key("VideoPicCell_share_height"));
    });
    // The share button is wider than the share icon and reaches the row's right edge, which
    // enlarges the tap area.
    shareButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.width.equalTo(key("VideoPicCell_shareBtn_width"));
        make.height.equalTo(key("VideoPicCell_shareBtn_height"));
        make.centerY.equalTo(shareImgView);
        make.right.equalTo(content);
    });
    cellButton->makeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(cellContentView); });
    // A tap on the title opens the detail, like a tap on the free part of the bar.
    topSpaceButton->makeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(titleLabel); });
    // The main mask reaches 10 points past the content's top and bottom; the row clips to its
    // bounds.
    maskView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(content);
        make.right.equalTo(content);
        make.top.equalTo(content).offset(-10);
        make.bottom.equalTo(content).offset(10);
    });
    maskPlayView->makeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(cellContentView); });
}

// Remakes only the bar, duration and player host constraints, which depend on the bound texts and
// hidden flags.
void RuradUdadiPictureCell::updateLayoutConstraints()
{
    auto content = contentView();
    const double small = smallHeight();
    const double comSize = key("VideoPicCell_com_size");
    maskView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(content);
        make.right.equalTo(content);
        make.top.equalTo(content).offset(-10);
        make.bottom.equalTo(content).offset(10);
    });
    // The name's width is limited to nameCap().
    const double nameWidth = cappedWidth(*subTitleLabel, nameHeight(), nameCap());
    subTitleLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.centerY.equalTo(iconImageView);
        make.left.equalTo(iconImageView->rightAnchor()).offset(key("VideoPicCell_offset"));
        make.width.equalTo(nameWidth);
        make.height.equalTo(nameHeight());
    });
    const double commentWidth = measuredWidth(*commNoLabel, small);
    // The comment count is held comSize left of the share icon.
    commNoLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.centerY.equalTo(iconImageView).offset(-1);
        make.right.equalTo(shareImgView->leftAnchor()).offset(-comSize);
        make.width.equalTo(commentWidth);
        make.height.equalTo(small);
    });
    // With the count hidden the comment icon moves next to the share icon. For a vrvideo item both
    // are hidden anyway.
    comNoImgView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.centerY.equalTo(iconImageView);
        if (!commNoLabel->isHidden())
            make.right.equalTo(commNoLabel->leftAnchor()).offset(-key("Common_padding_offset"));
        else
            make.right.equalTo(shareImgView->leftAnchor()).offset(-key("Home_bigVideoCell_icon_padding"));
        make.width.equalTo(comSize);
        make.height.equalTo(comSize);
    });
    // The comment button spans from the comment icon to the share button, so there is no gap
    // between their tap areas.
    commButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.height.equalTo(key("VideoPicCell_shareBtn_height"));
        make.centerY.equalTo(shareImgView);
        make.left.equalTo(comNoImgView);
        make.right.equalTo(shareButton->leftAnchor());
    });
    // Wide enough for the avatar, the offset and a name at its cap, whatever the name's real
    // width.
    userButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(content);
        make.centerY.equalTo(shareImgView);
        make.width.equalTo(nameCap() + key("VideoPicCell_UseIcon_size") + key("VideoPicCell_offset"));
        make.height.equalTo(key("VideoPicCell_shareBtn_height"));
    });
    // The free part of the bar runs from the user button, or from the left edge when the item has
    // no name, to the comment button, and from the picture's bottom to the row's bottom.
    spaceButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        if (!userButton->isHidden())
            make.left.equalTo(userButton->rightAnchor());
        else
            make.left.equalTo(content);
        make.right.equalTo(commButton->leftAnchor());
        make.top.equalTo(cellButton->bottomAnchor());
        make.bottom.equalTo(content);
    });
    const double countWidth = cappedWidth(*playNumberLabel, small, isLarge() ? 84 : 78);
    playNumberLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.centerY.equalTo(iconImageView).offset(-1);
        // Reads the comment icon's visibility, set by setCellObjectModel. For a vrvideo item the
        // count sits comSize left of the share icon.
        if (!comNoImgView->isHidden())
            make.right.equalTo(comNoImgView->leftAnchor()).offset(-comSize);
        else
            make.right.equalTo(shareImgView->leftAnchor()).offset(-comSize);
        make.width.equalTo(countWidth);
        make.height.equalTo(small);
    });
    const double durationWidth = measuredWidth(*timeLabel, small);
    timeLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.bottom.equalTo(picImgView).offset(-key("VideoPicCell_offset"));
        make.right.equalTo(cellContentView).offset(-key("Common_left_offset"));
        make.width.equalTo(durationWidth);
        make.height.equalTo(small);
    });
    // Remade on every binding so a player view added later fills the picture area.
    playBlackView->remakeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(cellContentView); });
}

void RuradUdadiPictureCell::setCellObjectModel(const std::shared_ptr<base::Object>& model,
                                               const std::shared_ptr<OVChannelInfo>& menuInfo, bool isHiddenLine,
                                               const ui::IndexPath& path)
{
    lineView->setHidden(isHiddenLine);
    objectModel = model;
    // If the model is not an OVHomeInfo, only the separator and objectModel change.
    auto info = std::dynamic_pointer_cast<OVHomeInfo>(model);
    if (!info)
        return;
    titleLabel->setTextColor(greyRuleColor(info->infoId(), menuInfo));
    titleLabel->setText(info->title());
    // Kept for the mask notifications, which compare their row number with indexPath.row.
    indexPath = path;

    const std::string name = info->we_name();
    // An empty name hides the user button, avatar and name together; spaceButton then starts at
    // the left edge.
    userButton->setHidden(name.empty());
    iconImageView->setHidden(name.empty());
    subTitleLabel->setHidden(name.empty());
    subTitleLabel->setText(name);

    const std::string plays = info->meb_playTime();
    playNumberLabel->setHidden(plays.empty());
    // An empty play count gives empty text as well as a hidden label.
    playNumberLabel->setText(plays.empty() ? std::string() : countText(plays, "次播放"));

    // vrvideo items show no comment area at all; others show the icon and button, and the count
    // only when its formatted text is non-empty.
    if (info->memberType() == "vrvideo") {
        commNoLabel->setHidden(true);
        comNoImgView->setHidden(true);
        commButton->setHidden(true);
    } else {
        commButton->setHidden(false);
        comNoImgView->setHidden(false);
        const std::string comments = info->meb_commentNo();
        const std::string text = comments.empty() ? std::string() : GeneralUtils::changeStyleWithPlayCount(comments);
        commNoLabel->setText(text);
        commNoLabel->setHidden(text.empty());
    }

    const std::string duration = info->meb_duration();
    timeLabel->setHidden(duration.empty());
    timeLabel->setText(duration.empty() ? std::string() : durationText(duration));

    // Loads the first entry of imageList, or shows the placeholder when there is none.
    if (auto picture = firstPicture(info->getOptString("imageList")))
        loadPicture(*picImgView, *picture, "home_pic_default");
    else
        showPlaceholder(*picImgView, "home_pic_default");
    // The avatar is loaded even when hidden, unlike in the three-picture row.
    loadPicture(*iconImageView, info->we_headPic(), "home_pgc_default");
    // Last step, because the constraints read the hidden flags set above.
    updateLayoutConstraints();
}

void RuradUdadiPictureCell::picButtonAction(ui::Button& button)
{
    // With no live delegate the tap is ignored. The button's tag tells which area was tapped.
    if (auto target = delegate.lock())
        target->pictureCellClick(button, *this);
}

// ---- Hosting the list player ----

void RuradUdadiPictureCell::setPlayerView(const std::shared_ptr<ui::View>& view)
{
    // A null view is ignored. The view is pinned to all four edges of the player host.
    if (!view)
        return;
    playBlackView->addSubview(view);
    view->remakeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(playBlackView); });
}

void RuradUdadiPictureCell::removePlayerView()
{
    // auto takes the list by value, so removing views does not change the list being walked.
    const auto hosted = playBlackView->subviews();
    for (const auto& view : hosted)
        view->removeFromSuperview();
}

// With the play button and picture hidden, the player in playBlackView is visible and gets the
// touches.
void RuradUdadiPictureCell::hiddenElementView()
{
    cellButton->setHidden(true);
    cellContentView->setHidden(true);
}

void RuradUdadiPictureCell::showElementView()
{
    cellButton->setHidden(false);
    cellContentView->setHidden(false);
    // Also shows the title again, which hiddenTitleView may have hidden.
    showTitleView();
}

void RuradUdadiPictureCell::hiddenTitleView()
{
    titleLabel->setHidden(true);
}

void RuradUdadiPictureCell::showTitleView()
{
    titleLabel->setHidden(false);
}

// ---- Lights-off masks ----

void RuradUdadiPictureCell::showPlayerControlView()
{
    // The request goes to the app-wide state; with no current state nothing happens.
    if (auto state = AppState::current())
        state->showPlayerControlView();
}

// Starts from the showing alpha and animates to 0 over 0.3 seconds, then hides the view only if
// the animation finished and the mask still exists.
void RuradUdadiPictureCell::fadeOut(const std::shared_ptr<ui::View>& mask)
{
    mask->setAlpha(kRuradUdadiPictureCellMaskAlpha);
    std::weak_ptr<ui::View> weak = mask;
    ui::View::animate(
        0.3, 0, ui::AnimationOptionNone, [&] { mask->setAlpha(0); },
        [weak](bool finished) {
            // a fade-in that cut the fade-out short keeps the mask up
            if (!finished)
                return;
            if (auto m = weak.lock())
                m->setHidden(true);
        });
}

void RuradUdadiPictureCell::showMaskWithAnimation()
{
    // Sets isShowMaskView, which hiddenMaskWithAnimation needs before it will fade anything.
    if (!ruradUdadiPictureCellLightsOff())
        return;
    maskView->setHidden(false);
    isShowMaskView = true;
    ui::View::animate(0.5, 0, ui::AnimationOptionNone, [&] { maskView->setAlpha(kRuradUdadiPictureCellMaskAlpha); });
}

void RuradUdadiPictureCell::hiddenMaskWithAnimation()
{
    // Without an earlier show, or with closelight off, a hide request does nothing.
    if (!ruradUdadiPictureCellLightsOff() || !isShowMaskView)
        return;
    isShowMaskView = false;
    fadeOut(maskView);
}

void RuradUdadiPictureCell::showOrHiddenPlayerMaskWithAnimation(const base::Notification& notification)
{
    if (!ruradUdadiPictureCellLightsOff())
        return;
    // The notification carries a row number. The matching row uncovers its picture and every other
    // row dims its own: for 3, row 3 fades its player mask out while rows 2 and 4 show theirs.
    if (base::asInt(notification.userInfo) == indexPath.row)
        hiddenPlayerMaskWithAnimation();
    else
        showPlayerMaskWithAnimation();
}

void RuradUdadiPictureCell::showPlayerMaskWithAnimation()
{
    if (!ruradUdadiPictureCellLightsOff())
        return;
    maskPlayView->setHidden(false);
    ui::View::animate(0.5, 0, ui::AnimationOptionNone,
                      [&] { maskPlayView->setAlpha(kRuradUdadiPictureCellMaskAlpha); });
}

void RuradUdadiPictureCell::hiddenPlayerMaskWithAnimation()
{
    if (!ruradUdadiPictureCellLightsOff())
        return;
    fadeOut(maskPlayView);
}

// Only the row whose number matches the notification fades its player mask; all others keep theirs
// as they are.
void RuradUdadiPictureCell::hiddenPlayerMaskAuto(const base::Notification& notification)
{
    if (!ruradUdadiPictureCellLightsOff())
        return;
    if (base::asInt(notification.userInfo) == indexPath.row)
        fadeOut(maskPlayView);
}

// Copies the app-wide mask flag into both masks at once, with no animation. With no current state
// both masks are hidden.
void RuradUdadiPictureCell::updateMaskViewHiddenState()
{
    auto state = AppState::current();
    if (state && state->isShowMaskView) {
        maskView->setAlpha(kRuradUdadiPictureCellMaskAlpha);
        maskView->setHidden(false);
        isShowMaskView = true;
        maskPlayView->setAlpha(kRuradUdadiPictureCellMaskAlpha);
        maskPlayView->setHidden(false);
    } else {
        maskPlayView->setAlpha(0);
        maskPlayView->setHidden(true);
        maskView->setAlpha(0);
        maskView->setHidden(true);
        isShowMaskView = false;
    }
}

void RuradUdadiPictureCell::addCellNotification()
{
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<bool> alive = m_alive;
    // Each callback keeps a weak copy of m_alive and calls its handler only while the row is
    // alive. The row itself is the observer, matching removeCellNotification.
    auto observe = [&](const char* name, void (*react)(RuradUdadiPictureCell&, const base::Notification&)) {
        center.addObserver(this, name, nullptr, [this, alive, react](const base::Notification& n) {
            if (alive.lock())
                react(*this, n);
        });
    };
    // Captureless lambdas convert to the function-pointer parameter, so each handler keeps only
    // its notification's action.
    observe(kShowMaskNotification,
            [](RuradUdadiPictureCell& c, const base::Notification&) { c.showMaskWithAnimation(); });
    observe(kHideMaskNotification,
            [](RuradUdadiPictureCell& c, const base::Notification&) { c.hiddenMaskWithAnimation(); });
    observe(kPlayerMaskNotification,
            [](RuradUdadiPictureCell& c, const base::Notification& n) { c.showOrHiddenPlayerMaskWithAnimation(n); });
    observe(kHidePlayerMaskNotification,
            [](RuradUdadiPictureCell& c, const base::Notification&) { c.hiddenPlayerMaskWithAnimation(); });
    observe(kHidePlayerMaskAutoNotification,
            [](RuradUdadiPictureCell& c, const base::Notification& n) { c.hiddenPlayerMaskAuto(n); });
}

void RuradUdadiPictureCell::removeCellNotification()
{
    auto& center = base::NotificationCenter::defaultCenter();
    // The same five names as addCellNotification, removed for this row.
    for (const char* name : {kShowMaskNotification, kHideMaskNotification, kPlayerMaskNotification,
                             kHidePlayerMaskNotification, kHidePlayerMaskAutoNotification})
        center.removeObserver(this, name);
}
