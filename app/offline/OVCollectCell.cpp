/*
 * Binds a favourites row to the shared cell's title, thumbnail and duration badge, and skips the
 * work when the same row comes back with the same shown fields. The duration text is cut to its
 * leading digits and formatted as seconds. updateConstraints then sizes the badge to fit that
 * text.
 */
#include "app/offline/OVCollectCell.h"

#include <cstdlib>

#include "app/cells/FeedCellParts.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/StringFormat.h"
#include "app/foundation/TZLabel.h"
#include "app/model/OVSccVideoInfo.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// The leading whole number of a text; 0 when it does not begin with digits.
int64_t leadingSeconds(const std::string& text)
{
    // Worked: "125s" gives 1, 12, 125 and stops at 's'; "abc" gives 0; a run of digits that would
    // pass INT64_MAX stops with what was read so far.
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        // Checked before multiplying, so value * 10 + 9 can never overflow.
        if (value > (INT64_MAX - 9) / 10)
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

OVCollectCell::OVCollectCell(const std::string& reuseIdentifier)
    : OVSccBaseCell(reuseIdentifier)
{
}

void OVCollectCell::setCollectInfo(const std::shared_ptr<OVSccVideoInfo>& row)
{
    // Skips rebinding when the same pointer comes back with title, image and duration unchanged,
    // or when null is bound twice; a changed field on the same row still redraws.
    if (row == m_collectInfo
        && (!row
            || (row->title() == m_shownTitle && row->videoImg() == m_shownImg && row->duration() == m_shownDuration)))
        return;
    m_collectInfo = row;
    // A null row clears the binding but leaves the labels and image as they were.
    if (!row)
        return;
    m_shownTitle = row->title();
    m_shownImg = row->videoImg();
    m_shownDuration = row->duration();
    descLabel()->setHidden(true);
    sscTitleLabel()->setText(m_shownTitle);
    FeedCellParts::loadPicture(*videoImgView(), m_shownImg, placeholderName());
    videoTimeLabel()->setText(GeneralUtils::convertCurmentSecondFormatter(leadingSeconds(m_shownDuration)));
    setNeedsUpdateConstraints();
}

void OVCollectCell::updateConstraints()
{
    OVSccBaseCell::updateConstraints();
    auto thumb = videoImgView();
    auto badge = videoTimeLabel();
    // The badge is as wide as its text plus 6 of padding; it is remade on every pass, so a longer
    // duration widens it.
    const double width = StringFormat::sizeWithStringFont(badge->text(), badge->font()).width + 6;
    badge->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(thumb->rightAnchor());
        make.bottom.equalTo(thumb->bottomAnchor());
        make.width.equalTo(width);
        make.height.equalTo(15);
    });
}
