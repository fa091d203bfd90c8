/*
 * Lays out the detail header's title block and its expand arrow. OVStrenthView turns its arrow
 * picture to an angle that alternates on each completed turn. OVVodDescribeView holds the title, a
 * hidden subtitle (abstract plus publish day), the arrow and a tap button over the title row.
 * setIsStretch shows or hides the subtitle and sizes it from measured text. The static
 * getVodDescribeViewHeigtForVideoInfo computes the same height from the video alone, so the owner
 * can size the header before any layout happens.
 */
#include "app/playing/OVVodDescribeView.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "app/foundation/GeneralUtils.h"
#include "app/foundation/StringFormat.h"
#include "app/foundation/StringVQValid.h"
#include "app/model/OVVideoInfo.h"
#include "app/playing/DetailViewParts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/gfx/TextMeasurer.h"

using namespace DetailViewParts;

namespace {

ui::Font titleFont()
{
    return GeneralUtils::getSystemFontWith(static_cast<float>(OVVodDescribeView::titleFontSize()), true);
}

ui::Font subTitleFont()
{
    return GeneralUtils::getSystemFontWith(static_cast<float>(OVVodDescribeView::subTitleFontSize()), false);
}

} // namespace

OVStrenthView::OVStrenthView()
    : m_angle(std::numbers::pi)
{
    strentImgView = std::make_shared<ui::ImageView>(ui::Image::named("player_stretch"));
    strentImgView->setContentMode(ui::ContentMode::ScaleAspectFit);
    strentImgView->setUserInteractionEnabled(true);
    addSubview(strentImgView);
    strentImgView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.center.equalTo(*this);
        make.width.equalTo(8);
        make.height.equalTo(8);
    });
}

OVStrenthView::~OVStrenthView() = default;

void OVStrenthView::transformStrentImgView()
{
    // The completion holds only a weak reference, so a running animation does not keep the arrow
    // alive; if the view is gone, the angle is simply not advanced.
    std::weak_ptr<base::Object> weak = weak_from_this();
    auto picture = strentImgView;
    // The target angle is read now, but it only advances when the turn completes, so two calls
    // before a completion both rotate to the same angle.
    const double angle = m_angle;
    ui::View::animate(
        0.2, [picture, angle] { picture->setTransform(ui::AffineTransform::rotation(angle)); },
        [weak](bool) {
            auto self = std::dynamic_pointer_cast<OVStrenthView>(weak.lock());
            if (!self)
                return;
            self->m_angle += std::numbers::pi;
            // Trace: π, then 2π, then 3π, which is reset to π. A rotation by 3π looks the same as
            // one by π, and the reset keeps the value bounded. The comparison uses a tolerance
            // because π added twice in floating point may not equal 3π exactly.
            if (std::fabs(self->m_angle - 3 * std::numbers::pi) < 1e-9)
                self->m_angle = std::numbers::pi;
        });
}

OVVodDescribeView::OVVodDescribeView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::white());

    titlelabel = std::make_shared<ui::Label>();
    titlelabel->setTextAlignment(ui::TextAlignment::Left);
    titlelabel->setFont(titleFont());
    titlelabel->setTextColor(rgb(38, 38, 38));
    titlelabel->setNumberOfLines(2);
    titlelabel->setBackgroundColor(ui::Color::clear());
    titlelabel->setText(" ");
    addSubview(titlelabel);

    subTitleLabel = std::make_shared<ui::Label>();
    subTitleLabel->setTextAlignment(ui::TextAlignment::Left);
    subTitleLabel->setFont(subTitleFont());
    subTitleLabel->setTextColor(rgb(153, 153, 153));
    // Unlimited lines with character wrapping, so long text without spaces still breaks within the
    // width.
    subTitleLabel->setNumberOfLines(0);
    subTitleLabel->setLineBreakMode(ui::LineBreakMode::CharWrap);
    subTitleLabel->setBackgroundColor(ui::Color::clear());
    subTitleLabel->setText("");
    // The subtitle stays hidden until setIsStretch(true).
    subTitleLabel->setHidden(true);
    addSubview(subTitleLabel);

    stretchButton = std::make_shared<OVStrenthView>();
    stretchButton->setBackgroundColor(ui::Color::white());
    addSubview(stretchButton);

    titleButton = tapArea();
    addSubview(titleButton);

    stretchButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(*this);
        make.right.equalTo(*this);
        make.width.equalTo(key("player_strbt_wd"));
        make.height.equalTo(key("player_strbt_hg"));
    });
    // The title runs from the left margin to the arrow's left edge, so its text never runs under
    // the arrow.
    layTitle();
    // the title button covers the whole title row left of the arrow, before and after a
    // change of state, so the row answers taps wherever the title ends
    titleButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(*this);
        make.left.equalTo(*this);
        make.right.equalTo(*this).offset(-key("player_strbt_wd"));
        make.height.equalTo(key("player_strbt_hg"));
    });
}

OVVodDescribeView::~OVVodDescribeView() = default;

double OVVodDescribeView::titleFontSize()
{
    return bySize(18, 17, 16);
}

double OVVodDescribeView::subTitleFontSize()
{
    return bySize(13, 11, 11);
}

void OVVodDescribeView::layTitle()
{
    titlelabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this).offset(key("player_view_newhorSpace"));
        make.right.equalTo(stretchButton->leftAnchor());
        make.top.equalTo(*this).offset(key("player_view_newVicSpace"));
    });
}

std::string OVVodDescribeView::subTitleText(const OVVideoInfo& videoInfo)
{
    const std::optional<std::string> day =
        GeneralUtils::convertDateStringToYYMMddString(videoInfo.getOptString("createDate"));
    // An empty converted day counts as no day.
    const bool hasDay = day && !day->empty();
    const std::string abstract = videoInfo.abstractDesc();
    if (StringVQValid::isValid(abstract))
        return hasDay ? abstract + "\n\n" + *day + "发布" : abstract;
    return hasDay ? *day + "发布" : std::string();
}

void OVVodDescribeView::setVideoInfo(const std::shared_ptr<OVVideoInfo>& videoInfo)
{
    // This is a pointer comparison, as in the banner: a new object with the same content still
    // updates the labels.
    if (videoInfo == m_videoInfo)
        return;
    m_videoInfo = videoInfo;
    titlelabel->setText(videoInfo ? videoInfo->title() : std::string());
    subTitleLabel->setText(videoInfo ? subTitleText(*videoInfo) : std::string());
    setNeedsUpdateConstraints();
}

void OVVodDescribeView::setIsStretch(bool isStretch)
{
    if (isStretch == m_isStretch)
        return;
    m_isStretch = isStretch;
    // The arrow turns on every real change, whether expanding or collapsing.
    stretchButton->transformStrentImgView();

    const double h = key("player_view_newhorSpace");
    subTitleLabel->setHidden(!isStretch);
    layTitle();
    const ui::Size measured =
        StringFormat::sizeWithStringFont(subTitleLabel->text(), subTitleFont(), screenWidth() - 2 * h);
    subTitleLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this).offset(h);
        make.right.equalTo(*this).offset(-h);
        // The gap between title and subtitle equals the horizontal margin h, matching the h added
        // in the height calculation.
        make.top.equalTo(titlelabel->bottomAnchor()).offset(h);
        make.height.equalTo(measured.height);
    });
}

double OVVodDescribeView::getVodDescribeViewHeigtForVideoInfo(const std::shared_ptr<OVVideoInfo>& videoInfo,
                                                              bool stretch)
{
    const double v = key("player_view_newVicSpace");
    const double wa = key("player_strbt_wd");
    const double h = key("player_view_newhorSpace");
    const double s = screenWidth();
    const double ft = titleFontSize();
    const std::string title = videoInfo ? videoInfo->title() : std::string();
    // The title is first measured on one unbounded line. If it fits in the screen width minus the
    // arrow width and the left margin, one line's height is used.
    const ui::Size one = StringFormat::sizeWithStringFont(title, titleFont(), FLT_MAX);
    double titlePart = one.height;
    if (one.width > s - wa - h) {
        // two lines; never less than the two lines the label draws in the face in use, whose
        // lines may stand taller than the phone's
        ui::TextLayoutOptions options;
        options.width = s - wa - h;
        options.maxLines = 2;
        const double drawn = std::ceil(ui::TextMeasurer::current().layout(title, titleFont(), options).size.height);
        // Example: with a title font of 17 the floor is 2*17+7 = 41. If the drawn two-line layout
        // measures 44, then 44 is used.
        titlePart = std::max(2 * ft + 7, drawn);
    }
    // The top margin v sits above the title; no bottom margin is added.
    double height = v + titlePart;
    if (stretch) {
        const std::string sub = videoInfo ? subTitleText(*videoInfo) : std::string();
        // This mirrors setIsStretch: the gap h plus the subtitle measured at s − 2h.
        height += h + StringFormat::sizeWithStringFont(sub, subTitleFont(), s - 2 * h).height;
    }
    return height;
}
