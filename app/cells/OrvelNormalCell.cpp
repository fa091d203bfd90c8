/*
 * Builds the standard video row and binds several model types to it. The constructor creates the
 * subviews, a full-row button on the cell itself and the fixed constraints. Each public binder
 * stores the model, sets texts and visibilities through shared helpers and, once the model's type
 * matches, ends in updateLayoutConstraints. That method lays the strip and sizes the duration
 * badge for what was just bound. The cell holds the model and the delegate only weakly, so their
 * owners must keep both alive for a tap to reach the delegate with the item. setIsFocus and
 * setGifStop change an already bound row.
 */
#include "app/cells/OrvelNormalCell.h"

#include "app/cells/FeedCellParts.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/StringVQValid.h"
#include "app/foundation/TZLabel.h"
#include "app/model/OVChannelInfo.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVHomeTopicInfo.h"
#include "app/model/OVHomeWeMediaBodyInfo.h"
#include "app/model/OVSearchVideo.h"
#include "app/model/OVVideoInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace FeedCellParts;

namespace {

// The picture placeholder, shown while loading and when an item has no picture; the icon has its
// own.
constexpr const char* kPicturePlaceholder = "home_normal_default";
constexpr const char* kIconPlaceholder = "home_pgc_default";

// The small text size of the strip and the duration.
double smallSize()
{
    return isLarge() ? 12 : 11;
}

// The kinds whose rows tell how long ago they were fetched.
bool showsFetchTime(const std::string& memberType)
{
    // True for the three ad kinds and for any kind isLiveKind accepts; all other kinds hide the
    // fetch time.
    return memberType == "advert" || memberType == "adapp" || memberType == "adnew" || isLiveKind(memberType);
}

} // namespace

// The default does nothing, so a delegate that does not override it ignores taps.
void OrvelNormalCellDelegate::showVodPlayerViewController(const std::shared_ptr<base::Object>&) { }

OrvelNormalCell::OrvelNormalCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto content = contentView();
    content->setBackgroundColor(ui::Color::white());

    picImgView = std::make_shared<ui::ImageView>();
    content->addSubview(picImgView);

    iconImageView = std::make_shared<ui::ImageView>();
    // A corner radius of half the icon size, with masking, draws the icon as a circle with a thin
    // light border.
    iconImageView->setCornerRadius(key("User_icon_size") / 2);
    iconImageView->setBorderWidth(0.5);
    iconImageView->setBorderColor(ui::Color::rgba255(232, 232, 232));
    iconImageView->setMasksToBounds(true);
    content->addSubview(iconImageView);

    // Up to three title lines, aligned to the top so a short title stays at the top beside the
    // picture.
    titleLabel = createTitleLabel<TZLabel>(3);
    titleLabel->setVerticalAlignment(TZLabel::VerticalAlignmentTop);
    content->addSubview(titleLabel);

    subTitleLabel = createGreyLabel();
    content->addSubview(subTitleLabel);

    updateLabel = createGreyLabel();
    content->addSubview(updateLabel);

    tagLabel = createTagLabel(tagRed(), tagRed());
    content->addSubview(tagLabel);

    playNumberLabel = createGreyLabel();
    content->addSubview(playNumberLabel);

    lineView = std::make_shared<ui::View>();
    lineView->setBackgroundColor(ui::Color::rgba255(226, 226, 226));
    content->addSubview(lineView);

    timeBgView = std::make_shared<ui::View>();
    timeBgView->setBackgroundColor(ui::Color::black());
    timeBgView->setAlpha(0.5);
    content->addSubview(timeBgView);

    timeLabel = createLabel();
    timeLabel->setTextColor(ui::Color::white());
    timeLabel->setTextAlignment(ui::TextAlignment::Center);
    content->addSubview(timeLabel);

    liveTagLabel = createLiveTagLabel();
    content->addSubview(liveTagLabel);

    // The button covers the whole row and takes touches exclusively.
    cellButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    cellButton->setExclusiveTouch(true);
    cellButton->addTarget(
        [](ui::Control& sender) {
            // The action finds its cell through the sender's superview. This holds only because
            // the button is added to the cell itself below; under any other parent the cast fails
            // and the tap does nothing.
            if (auto* cell = dynamic_cast<OrvelNormalCell*>(sender.superviewPtr()))
                cell->weMediaClickAction();
        },
        ui::ControlEventTouchUpInside);
    addSubview(cellButton);

    configureLayoutConstraints();
}

OrvelNormalCell::~OrvelNormalCell() = default;

std::shared_ptr<ui::Label> OrvelNormalCell::createLabel()
{
    return FeedCellParts::createLabel();
}

void OrvelNormalCell::configureLayoutConstraints()
{
    // Fonts are set once at construction, not per binding.
    const double s = smallSize();
    titleLabel->setFont(GeneralUtils::getSystemFontWith(static_cast<float>(bySize(18, 17, 16)), true));
    tagLabel->setFont(GeneralUtils::getSystemFontWith(9, false));
    subTitleLabel->setFont(GeneralUtils::getSystemFontWith(static_cast<float>(s), false));
    playNumberLabel->setFont(GeneralUtils::getSystemFontWith(static_cast<float>(s), false));
    timeLabel->setFont(GeneralUtils::getSystemFontWith(static_cast<float>(s), false));
    updateLabel->setFont(GeneralUtils::getSystemFontWith(static_cast<float>(s), false));
    liveTagLabel->setFont(GeneralUtils::getSystemFontWith(9, false));

    auto content = contentView();
    layTitleBesidePicture(*titleLabel, *picImgView, *lineView, *iconImageView, *content);
    // Edges are pinned to the cell rather than the content view, matching where the button was
    // added.
    cellButton->makeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(*this); });
}

void OrvelNormalCell::updateLayoutConstraints()
{
    const double s = smallSize();
    const bool large = isLarge();
    // The strip height is the small text size, 12 or 11 by isLarge.
    layInfoLine({iconImageView.get(), liveTagLabel.get(), subTitleLabel.get(), playNumberLabel.get(), updateLabel.get(),
                 tagLabel.get()},
                {s, large ? 102.0 : 93.0, large ? 84.0 : 78.0, large ? 52.0 : 49.0, {22, 12}});

    // Badge width is the measured text plus padding. For example, a 28-wide text with s at 11 on a
    // non-large screen gives a 30-wide, 13-high badge.
    const double timeWidth = measuredWidth(*timeLabel, s) + (isLarge() ? 4 : 2);
    layTimeBadge(*timeLabel, *timeBgView, *picImgView, timeWidth, s + 2);
}

void OrvelNormalCell::setCellObjectModel(const std::shared_ptr<base::Object>& model,
                                         const std::shared_ptr<OVChannelInfo>& menuInfo, bool isHiddenLine)
{
    lineView->setHidden(isHiddenLine);
    objectModel = model;
    // Type checks run in this order and stop at the first match. A model of none of these types
    // changes only the separator and the stored model.
    if (auto info = std::dynamic_pointer_cast<OVHomeInfo>(model))
        bindHomeInfo(*info, menuInfo);
    else if (auto topic = std::dynamic_pointer_cast<OVHomeTopicInfo>(model))
        bindTopicInfo(*topic, menuInfo);
    else if (auto video = std::dynamic_pointer_cast<OVVideoInfo>(model)) {
        // These are cleared before bindVideoInfo, whose showSelfMedia reads the live tag's
        // visibility. This branch loads image(), while the topic-list binder loads
        // thumbImageUrl().
        updateLabel->setHidden(true);
        liveTagLabel->setHidden(true);
        bindVideoInfo(*video);
        loadPicture(video->image());
        loadIcon(video->we_headPic());
        updateLayoutConstraints();
    } else if (auto weMedia = std::dynamic_pointer_cast<OVHomeWeMediaBodyInfo>(model))
        bindWeMediaVideo(*weMedia, menuInfo);
    // Runs for every model, whether or not it matched.
    picImgView->startAnimating();
}

void OrvelNormalCell::bindHomeInfo(const OVHomeInfo& info, const std::shared_ptr<OVChannelInfo>& menuInfo)
{
    // The live tag is set first because showSelfMedia hides the name and icon when it is visible.
    bindLiveTag(liveTagLabel, info);
    titleLabel->setTextColor(greyRuleColor(info.infoId(), menuInfo));
    titleLabel->setText(info.title());
    showSelfMedia(info.we_name());

    const std::string memberType = info.memberType();
    // Ads and live items show how long ago they were requested, but only when compareCurrentTime
    // returns non-empty text.
    if (showsFetchTime(memberType)) {
        const std::string t = GeneralUtils::compareCurrentTime(base::doubleValue(info.requestDateTime()));
        updateLabel->setText(t);
        updateLabel->setHidden(t.empty());
    } else {
        updateLabel->setHidden(true);
    }
    // Live kinds show the online count and other kinds the play count, each with its own suffix.
    if (isLiveKind(memberType))
        showCount(info.meb_onlineNo(), "人在线");
    else
        showCount(info.meb_playTime(), "次播放");

    const std::string duration = info.meb_duration();
    // An empty duration leaves the old text in place, hidden by showTime.
    if (!duration.empty())
        timeLabel->setText(durationText(duration));
    showTime(!duration.empty());

    // The tag is made visible first; applyTagRule then decides its text and colour.
    tagLabel->setHidden(false);
    applyTagRule(info.tag(), memberType, menuInfo);

    if (auto picture = firstPicture(info.getOptString("imageList")))
        loadPicture(*picture);
    else
        showPlaceholder(*picImgView, kPicturePlaceholder);
    loadIcon(info.we_headPic());
    updateLayoutConstraints();
}

void OrvelNormalCell::bindTopicInfo(const OVHomeTopicInfo& info, const std::shared_ptr<OVChannelInfo>& menuInfo)
{
    titleLabel->setTextColor(greyRuleColor(info.topicId(), menuInfo));
    liveTagLabel->setHidden(true);
    titleLabel->setText(info.title());
    showSelfMedia(info.we_name());
    playNumberLabel->setHidden(true);
    const std::string updateDate = info.updateDate();
    if (!updateDate.empty()) {
        // A date that fails conversion leaves the label visible with empty text.
        updateLabel->setText(GeneralUtils::convertDateStringToMMddString(updateDate).value_or(""));
        updateLabel->setHidden(false);
    } else {
        updateLabel->setHidden(true);
    }
    // Topic items never show a duration badge.
    showTime(false);
    if (!info.tag().empty()) {
        tagLabel->setHidden(false);
        applyTagRule(info.tag(), info.memberType(), menuInfo);
    } else {
        // the tag function never shows a hidden tag
        tagLabel->setHidden(true);
        applyTagRule("", info.memberType(), menuInfo);
    }
    loadPicture(info.image());
    loadIcon(info.we_headPic());
    updateLayoutConstraints();
}

void OrvelNormalCell::bindVideoInfo(const OVVideoInfo& info)
{
    // Falls back to the name when StringVQValid rejects the title.
    titleLabel->setText(StringVQValid::isValid(info.title()) ? info.title() : info.name());
    showSelfMedia(info.we_name());
    showCount(info.playTime(), "次播放");
    // The duration is treated as seconds; the cast drops any fraction.
    if (auto duration = info.duration())
        timeLabel->setText(GeneralUtils::getTimeWithSeconds(static_cast<int64_t>(*duration)));
    showTime(info.duration().has_value());
    tagLabel->setHidden(true);
}

void OrvelNormalCell::bindWeMediaVideo(const OVHomeWeMediaBodyInfo& info,
                                       const std::shared_ptr<OVChannelInfo>& menuInfo)
{
    titleLabel->setText(info.title());
    liveTagLabel->setHidden(true);
    updateLabel->setHidden(true);
    showSelfMedia(info.weMediaName());
    // Both cases read meb_playTime; only the suffix follows the kind.
    showCount(info.meb_playTime(), isLiveKind(info.memberType()) ? "人在线" : "次播放");
    const std::string duration = info.meb_duration();
    if (!duration.empty())
        timeLabel->setText(durationText(duration));
    showTime(!duration.empty());
    tagLabel->setHidden(false);
    applyTagRule(info.tag(), info.memberType(), menuInfo);
    if (auto picture = firstPicture(info.getOptString("imageList")))
        loadPicture(*picture);
    else
        showPlaceholder(*picImgView, kPicturePlaceholder);
    loadIcon(info.weMediaHeadPic());
    updateLayoutConstraints();
}

// Shows a topic-list video like a feed video, but takes the picture from thumbImageUrl.
void OrvelNormalCell::setTopicObjectModel(const std::shared_ptr<base::Object>& model)
{
    objectModel = model;
    auto video = std::dynamic_pointer_cast<OVVideoInfo>(model);
    if (!video)
        return;
    liveTagLabel->setHidden(true);
    bindVideoInfo(*video);
    loadPicture(video->thumbImageUrl());
    loadIcon(video->we_headPic());
    picImgView->startAnimating();
    updateLayoutConstraints();
}

void OrvelNormalCell::setSearchVideoModel(const std::shared_ptr<base::Object>& model)
{
    objectModel = model;
    auto video = std::dynamic_pointer_cast<OVSearchVideo>(model);
    if (!video)
        return;
    liveTagLabel->setHidden(true);
    // An invalid title gives an empty title, with no fallback.
    titleLabel->setText(StringVQValid::isValid(video->title) ? video->title : std::string());
    showSelfMedia(video->medianame);
    playNumberLabel->setHidden(true);
    showCount(video->playTime, "次播放");
    // The duration text is shown exactly as given. With none, the label gets "0" and stays hidden.
    if (!video->duration.empty()) {
        timeLabel->setText(video->duration);
        showTime(true);
    } else {
        timeLabel->setText("0");
        showTime(false);
    }
    tagLabel->setHidden(true);
    loadPicture(video->posterurl);
    loadIcon(video->mediaHeadPic);
    picImgView->startAnimating();
    updateLayoutConstraints();
}

// The name decides whether the name and icon show; a visible live tag then hides both. Callers
// must therefore set the live tag first.
void OrvelNormalCell::showSelfMedia(const std::string& name)
{
    if (!name.empty()) {
        subTitleLabel->setText(name);
        subTitleLabel->setHidden(false);
        iconImageView->setHidden(false);
    } else {
        subTitleLabel->setHidden(true);
        iconImageView->setHidden(true);
    }
    // the live tag takes the icon's place
    if (!liveTagLabel->isHidden()) {
        subTitleLabel->setHidden(true);
        iconImageView->setHidden(true);
    }
}

// An empty raw count hides the label; otherwise countText builds the text with the suffix.
void OrvelNormalCell::showCount(const std::string& raw, const char* suffix)
{
    if (raw.empty()) {
        playNumberLabel->setHidden(true);
        return;
    }
    playNumberLabel->setText(countText(raw, suffix));
    playNumberLabel->setHidden(false);
}

// The label and its background are always shown or hidden together.
void OrvelNormalCell::showTime(bool shown)
{
    timeLabel->setHidden(!shown);
    timeBgView->setHidden(!shown);
}

void OrvelNormalCell::applyTagRule(const std::string& tag, const std::string& memberType,
                                   const std::shared_ptr<OVChannelInfo>& menuInfo)
{
    // Colours are reset on every call, before the text is chosen.
    tagLabel->setBorderColor(liveRed());
    tagLabel->setTextColor(liveRed());
    // An explicit tag is shown as it is. With none, tagLabel is replaced by whatever
    // commonSetTagLabel returns for the kind and the channel's show type, and later calls use that
    // label.
    if (!tag.empty())
        tagLabel->setText(tag);
    else
        tagLabel = GeneralUtils::commonSetTagLabel(tagLabel, memberType, showTypeOf(menuInfo));
}

void OrvelNormalCell::loadPicture(const std::string& url)
{
    FeedCellParts::loadPicture(*picImgView, url, kPicturePlaceholder);
}

void OrvelNormalCell::loadIcon(const std::string& url)
{
    FeedCellParts::loadPicture(*iconImageView, url, kIconPlaceholder);
}

// Only the title colour changes; feed and topic bindings later overwrite it with their own colour
// rule.
void OrvelNormalCell::setIsFocus(bool isFocus)
{
    m_isFocus = isFocus;
    titleLabel->setTextColor(isFocus ? liveRed() : titleColor());
}

void OrvelNormalCell::showLineIsOrNot(bool hidden)
{
    lineView->setHidden(hidden);
}

void OrvelNormalCell::setGifStop()
{
    picImgView->stopAnimating();
}

void OrvelNormalCell::weMediaClickAction()
{
    // Nothing happens once the delegate is gone; a model that has expired reaches the delegate as
    // null.
    if (auto target = delegate.lock())
        target->showVodPlayerViewController(objectModel.lock());
}
