/*
 * Binds a stored history row to the shared row cell. It keeps copies of the shown fields, so a row
 * object that the player changed in place is still noticed and redrawn.
 */
#include "app/offline/OVSeenCell.h"

#include "app/cells/FeedCellParts.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/TZLabel.h"
#include "app/model/OVSccVideoInfo.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

OVSeenCell::OVSeenCell(const std::string& reuseIdentifier)
    : OVSccBaseCell(reuseIdentifier)
{
}

void OVSeenCell::setSeenInfo(const std::shared_ptr<OVSccVideoInfo>& row)
{
    // The same pointer with an unchanged title, image, seen time and duration returns early, as
    // does null followed by null. If seenTime goes from "100" to "200" on the same object, the
    // cell is bound again.
    if (row == m_seenInfo
        && (!row
            || (row->title() == m_shownTitle && row->videoImg() == m_shownImg && row->seenTime() == m_shownSeen
                && row->duration() == m_shownDuration)))
        return;
    m_seenInfo = row;
    // A null row clears the stored pointer but leaves the old labels as they were.
    if (!row)
        return;
    m_shownTitle = row->title();
    m_shownImg = row->videoImg();
    m_shownSeen = row->seenTime();
    m_shownDuration = row->duration();
    // History rows show progress in the description, so the duration badge is always hidden.
    videoTimeLabel()->setHidden(true);
    sscTitleLabel()->setText(m_shownTitle);
    FeedCellParts::loadPicture(*videoImgView(), m_shownImg, placeholderName());
    descLabel()->setText(GeneralUtils::GetLastTimePlayLocation(m_shownSeen, m_shownDuration));
}
