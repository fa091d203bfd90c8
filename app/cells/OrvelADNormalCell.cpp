/*
 * Builds the image and app ad row and handles its download tap. The constructor creates the
 * subviews, including an invisible button, and sets the fixed frames and fonts.
 * setContentWithAdInfo binds an ad, chooses whether the download text and button show, and then
 * lays out the strip, whose positions depend on the hidden flags it just set. downloadAction reads
 * the bound ad again at tap time and opens its address.
 */
#include "app/cells/OrvelADNormalCell.h"

#include "app/cells/FeedCellParts.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/TZLabel.h"
#include "app/model/ADNormalInfo.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Strings.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace FeedCellParts;

namespace {

constexpr const char* kOrvelADNormalCellPlaceholder = "home_pic_default";

// The download address comes from the ad server: only web and store addresses are
// handed on, never another app's scheme or a local file.
bool isDownloadAddress(const std::string& url)
{
    const std::string scheme = services::UrlOpener::schemeOf(url);
    return scheme == "http" || scheme == "https" || scheme == "itms" || scheme == "itms-apps" || scheme == "itms-appss";
}

} // namespace

OrvelADNormalCell::OrvelADNormalCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : FeedAdCell(style, std::move(reuseIdentifier))
{
    setClipsToBounds(true);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto content = contentView();
    content->setBackgroundColor(ui::Color::white());

    picImgView = std::make_shared<ui::ImageView>();
    content->addSubview(picImgView);

    iconImageView = std::make_shared<ui::ImageView>();
    iconImageView->setHidden(true);
    content->addSubview(iconImageView);

    // A TZLabel, so the title of up to three lines can be held to the top of its frame.
    titleLabel = createTitleLabel<TZLabel>(3);
    titleLabel->setVerticalAlignment(TZLabel::VerticalAlignmentTop);
    content->addSubview(titleLabel);

    subTitleLabel = createGreyLabel();
    content->addSubview(subTitleLabel);

    downloadLabel = createTagLabel(adBlue(), adBlue());
    downloadLabel->setText("下载应用");
    content->addSubview(downloadLabel);

    tagLabel = createTagLabel(adBlue(), adBlue());
    content->addSubview(tagLabel);

    lineView = std::make_shared<ui::View>();
    lineView->setBackgroundColor(ui::Color::rgba255(226, 226, 226));
    content->addSubview(lineView);

    downLoadButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    // The handler captures nothing: at tap time it walks up from the button's superview to the
    // enclosing OrvelADNormalCell and calls its downloadAction; with no such ancestor the tap does
    // nothing.
    downLoadButton->addTarget(
        [](ui::Control& sender) {
            for (ui::View* view = sender.superviewPtr(); view; view = view->superviewPtr()) {
                if (auto* cell = dynamic_cast<OrvelADNormalCell*>(view)) {
                    cell->downloadAction();
                    return;
                }
            }
        },
        ui::ControlEventTouchUpInside);
    content->addSubview(downLoadButton);

    installMask();
    configureLayoutConstraints();
}

OrvelADNormalCell::~OrvelADNormalCell() = default;

void OrvelADNormalCell::configureLayoutConstraints()
{
    titleLabel->setFont(GeneralUtils::getSystemFontWith(static_cast<float>(bySize(18, 17, 16)), true));
    subTitleLabel->setFont(GeneralUtils::getSystemFontWith(isLarge() ? 12 : 11, false));
    downloadLabel->setFont(GeneralUtils::getSystemFontWith(9, false));
    tagLabel->setFont(GeneralUtils::getSystemFontWith(9, false));

    auto content = contentView();
    layTitleBesidePicture(*titleLabel, *picImgView, *lineView, *iconImageView, *content);
    layMask(*this);
}

void OrvelADNormalCell::updateLayoutConstraints()
{
    layMask(*this);
    const double h = isLarge() ? 12 : 11;
    const double gap = key("Common_padding_offset");
    ui::View& icon = *iconImageView;
    // The icon is always hidden, so listing it before the description changes nothing: the
    // description starts at the icon's left edge, capped at 102 or 93 points.
    layStripItem(*subTitleLabel, icon, {&icon}, nullptr, cappedWidth(*subTitleLabel, h, isLarge() ? 102 : 93), h, gap);
    layStripItem(*tagLabel, icon, {subTitleLabel.get()}, nullptr, 22, 12, gap);
    // The download text follows the tag, else the description, else it sits at the icon's left
    // edge; it is 40 × 12 points.
    layStripItem(*downloadLabel, icon, {tagLabel.get(), subTitleLabel.get()}, nullptr, 40, 12, gap);
    // The tap area covers the title's width from the description's top down to the content's
    // bottom.
    downLoadButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(titleLabel);
        make.right.equalTo(titleLabel);
        make.top.equalTo(subTitleLabel);
        make.bottom.equalTo(contentView());
    });
}

void OrvelADNormalCell::setContentWithAdInfo(const std::shared_ptr<ADNormalInfo>& ad, bool hidenLine)
{
    lineView->setHidden(hidenLine);
    adInfo = ad;
    const AdFields fields = fieldsOf(ad);
    titleLabel->setText(fields.text);
    bindTag(*tagLabel, fields);
    // Only app ads show the download text, and their button is hidden when there is no download
    // address; every other kind hides both.
    if (fields.showType == "app") {
        downloadLabel->setHidden(false);
        downLoadButton->setHidden(fields.loadingUrl.empty());
    } else {
        downloadLabel->setHidden(true);
        downLoadButton->setHidden(true);
    }
    bindDescription(*subTitleLabel, fields.vdescription);
    if (!fields.imageURL.empty())
        loadPicture(*picImgView, fields.imageURL, kOrvelADNormalCellPlaceholder);
    else
        showPlaceholder(*picImgView, kOrvelADNormalCellPlaceholder);
    updateLayoutConstraints();
}

void OrvelADNormalCell::downloadAction()
{
    const std::string url = fieldsOf(adInfo).loadingUrl;
    // The address comes from the ad bound now, not when the button was made; empty addresses and
    // any that are neither web nor store addresses are dropped.
    if (url.empty() || !isDownloadAddress(url))
        return;
    auto& opener = services::UrlOpener::shared();
    // Systems whose version compares below "10" get the one-argument open; newer ones pass a
    // completion handler that ignores the result.
    if (base::compareVersions(base::DeviceProfile::current().systemVersion, "10") < 0)
        opener.openURL(url);
    else
        opener.openURL(url, [](bool) {});
}
