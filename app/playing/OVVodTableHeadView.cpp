/*
 * Stacks the abstract, the counts row and a grey band holding the author row with constraints. The
 * band and the author row are hidden unless the video has both an account id and an account name.
 * setVideoInfo passes the video to every row and asks for a constraint pass. updateConstraints
 * then takes the abstract's height from its current stretch state, so any stretch change must be
 * followed by setNeedsUpdateConstraints.
 */
#include "app/playing/OVVodTableHeadView.h"

#include "app/model/OVVideoInfo.h"
#include "app/playing/DetailViewParts.h"
#include "app/playing/OVVodDescribeView.h"
#include "app/playing/OVVodPczView.h"
#include "app/playing/OVVodShareView.h"
#include "app/playing/OVVodWeMediaView.h"
#include "platform/ui/Constraint.h"

using namespace DetailViewParts;

OVVodTableHeadView::OVVodTableHeadView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::white());
    descrebeView = std::make_shared<OVVodDescribeView>();
    addSubview(descrebeView);
    pczView = std::make_shared<OVVodPczView>();
    addSubview(pczView);
    wmBgView = std::make_shared<ui::View>();
    wmBgView->setBackgroundColor(rgb(238, 238, 238));
    addSubview(wmBgView);
    weMediaView = std::make_shared<OVVodWeMediaView>();
    addSubview(weMediaView);

    descrebeView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.right.equalTo(*this);
        make.top.equalTo(*this);
        // This is only a starting height; updateConstraints replaces it with the height worked out
        // for the shown video.
        make.height.equalTo(key("player_strbt_hg"));
    });
    pczView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.right.equalTo(*this);
        make.top.equalTo(descrebeView->bottomAnchor());
        make.height.equalTo(key("player_pcz_height"));
    });
    wmBgView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.right.equalTo(*this);
        make.top.equalTo(pczView->bottomAnchor());
        // The band runs down to the header's bottom, so the frame the list gives the header
        // decides how tall the band is.
        make.bottom.equalTo(*this);
    });
    weMediaView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.right.equalTo(*this);
        // The list sizes this band as 2 × player_wm_top + player_wm_hg, so with this offset the
        // author row gets equal margins above and below.
        make.top.equalTo(wmBgView).offset(key("player_wm_top"));
        make.height.equalTo(key("player_wm_hg"));
    });
}

OVVodTableHeadView::~OVVodTableHeadView() = default;

bool OVVodTableHeadView::showsWeMedia(const OVVideoInfo& videoInfo)
{
    return !videoInfo.we_id().empty() && !videoInfo.we_name().empty();
}

std::shared_ptr<OVVodShareView> OVVodTableHeadView::shareView()
{
    if (!m_shareView)
        m_shareView = std::make_shared<OVVodShareView>();
    return m_shareView;
}

void OVVodTableHeadView::setVideoInfo(const std::shared_ptr<OVVideoInfo>& videoInfo)
{
    // The check compares pointers, so the same object changed in place is not shown again.
    if (videoInfo == m_videoInfo)
        return;
    m_videoInfo = videoInfo;
    descrebeView->setIsStretch(false);
    descrebeView->setVideoInfo(videoInfo);
    pczView->setVideoInfo(videoInfo);
    weMediaView->setVideoInfo(videoInfo);
    // A null video also hides the band and the author row.
    const bool author = videoInfo && showsWeMedia(*videoInfo);
    wmBgView->setHidden(!author);
    weMediaView->setHidden(!author);
    setNeedsUpdateConstraints();
}

void OVVodTableHeadView::updateConstraints()
{
    ui::View::updateConstraints();
    const double height =
        OVVodDescribeView::getVodDescribeViewHeigtForVideoInfo(m_videoInfo, descrebeView->isStretch());
    // Remaking replaces the earlier constraints, so the old height does not remain beside the new
    // one.
    descrebeView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.right.equalTo(*this);
        make.top.equalTo(*this);
        make.height.equalTo(height);
    });
}
