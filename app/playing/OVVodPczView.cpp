/*
 * Builds the counts row under the detail title: a row of quick share buttons from OVVodSharObject
 * and, from the right edge inward, the comment count, the comment icon and the play count, with a
 * tap area over the icon and count. setVideoInfo fills the label texts and asks for a constraint
 * pass. updateConstraints then measures the texts and lays out the right-hand group again, so each
 * label is exactly as wide as its text. A share tap is turned into a platform through the button's
 * tag and passed to vodShareDelegate.
 */
#include "app/playing/OVVodPczView.h"

#include "app/foundation/GeneralUtils.h"
#include "app/foundation/StringFormat.h"
#include "app/foundation/StringVQValid.h"
#include "app/model/OVVideoInfo.h"
#include "app/playing/DetailViewParts.h"
#include "app/playing/OVVodSharObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace DetailViewParts;

namespace {

std::shared_ptr<ui::Label> countLabel(double size)
{
    auto label = std::make_shared<ui::Label>();
    label->setFont(GeneralUtils::getSystemFontWith(static_cast<float>(size), false));
    label->setTextColor(rgb(153, 153, 153));
    label->setTextAlignment(ui::TextAlignment::Right);
    return label;
}

// A count as the row shows it: formatted when the server sent one, else the fallback.
std::string countOf(const std::string& raw, const char* fallback)
{
    // Example: an invalid raw count gives "" for comments but "0" for plays and likes, depending
    // on the fallback passed in.
    return StringVQValid::isValid(raw) ? GeneralUtils::changeStyleWithPlayCount(raw) : std::string(fallback);
}

} // namespace

OVVodPczView::OVVodPczView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::white());
    sharesArray = OVVodSharObject::quickShareItems();
    const double ls = key("player_pcz_leftrighsapce");
    const double gs = key("player_pcz_shareimgspace");
    const double is = key("player_share_iconwh");
    shareButtons = OVVodSharObject::addButtons(*this, sharesArray, true, ls, gs + is, is, [](ui::Control& sender) {
        // The handler finds the row through the sender's superview, so a button that is not a
        // direct subview of OVVodPczView does nothing.
        if (auto* row = dynamic_cast<OVVodPczView*>(sender.superviewPtr()))
            row->shareButtonAction(sender);
    });

    const double fc = countFontSize();
    playTimesLabel = countLabel(fc);
    addSubview(playTimesLabel);
    comCountLabel = countLabel(fc);
    addSubview(comCountLabel);
    comIconImgView = std::make_shared<ui::ImageView>(ui::Image::named("home_cell_comNo"));
    addSubview(comIconImgView);
    commnetButton = tapArea();
    addSubview(commnetButton);
    // Placeholder sizes (width 1, height equal to the font size) hold until the first constraint
    // pass measures the real texts.
    layCounts({1, fc}, {1, fc});
}

OVVodPczView::~OVVodPczView() = default;

double OVVodPczView::countFontSize()
{
    return isLarge() ? 12 : 11;
}

std::shared_ptr<ui::Label> OVVodPczView::praCountLabel()
{
    // Created lazily and never added as a subview here. setVideoInfo fills it only if it already
    // exists, so one created later stays empty until the next different video.
    if (!m_praCountLabel) {
        m_praCountLabel = countLabel(12);
        m_praCountLabel->setFont(ui::Font::system(12));
    }
    return m_praCountLabel;
}

std::shared_ptr<ui::ImageView> OVVodPczView::praIconImgView()
{
    if (!m_praIconImgView) {
        m_praIconImgView = std::make_shared<ui::ImageView>();
        m_praIconImgView->setBackgroundColor(ui::Color::rgba255(255, 0, 0));
    }
    return m_praIconImgView;
}

void OVVodPczView::setVideoInfo(const std::shared_ptr<OVVideoInfo>& videoInfo)
{
    if (videoInfo == m_videoInfo)
        return;
    m_videoInfo = videoInfo;
    comCountLabel->setText(videoInfo ? countOf(videoInfo->commentNo(), "") : std::string());
    // With no video the comment label is "" and the play label is "0播放".
    playTimesLabel->setText((videoInfo ? countOf(videoInfo->playTime(), "0") : std::string("0")) + "播放");
    if (m_praCountLabel)
        m_praCountLabel->setText(videoInfo ? countOf(videoInfo->shareTimes(), "0") : std::string("0"));
    setNeedsUpdateConstraints();
}

void OVVodPczView::updateConstraints()
{
    ui::View::updateConstraints();
    const ui::Font font = GeneralUtils::getSystemFontWith(static_cast<float>(countFontSize()), false);
    // The texts are measured with the same font the labels use, so each width fits its text
    // exactly.
    layCounts(StringFormat::sizeWithStringFont(comCountLabel->text(), font),
              StringFormat::sizeWithStringFont(playTimesLabel->text(), font));
}

void OVVodPczView::layCounts(const ui::Size& comments, const ui::Size& plays)
{
    const double ic = key("player_pcz_iconwh");
    comCountLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        // The layout is a chain from the right: the count sits at the right margin, the icon left
        // of it, the plays left of the icon. A longer comment count pushes the other two leftward.
        make.right.equalTo(*this).offset(-key("player_view_hsp"));
        make.centerY.equalTo(*this);
        make.width.equalTo(comments.width);
        make.height.equalTo(comments.height);
    });
    comIconImgView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.centerY.equalTo(*this);
        make.right.equalTo(comCountLabel->leftAnchor()).offset(-key("player_pcz_bwsp"));
        make.width.equalTo(ic);
        make.height.equalTo(ic);
    });
    commnetButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(comIconImgView);
        make.bottom.equalTo(comIconImgView);
        make.left.equalTo(comIconImgView);
        // The tap area spans from the icon's left edge to the count's right edge, at the icon's
        // height.
        make.right.equalTo(comCountLabel);
    });
    playTimesLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(comIconImgView->leftAnchor()).offset(-key("player_pcz_sp"));
        make.centerY.equalTo(*this);
        make.width.equalTo(plays.width);
        make.height.equalTo(plays.height);
    });
}

void OVVodPczView::shareButtonAction(ui::Control& sender)
{
    // The button's tag is read as an index into sharesArray. Negative or out-of-range tags are
    // ignored.
    const long index = sender.tag();
    if (index < 0 || static_cast<size_t>(index) >= sharesArray.size())
        return;
    const unsigned long platForm = sharesArray[static_cast<size_t>(index)]->platForm;
    // Without a live delegate the tap does nothing.
    if (auto delegate = vodShareDelegate.lock())
        delegate->vodPczView(*this, platForm);
}
