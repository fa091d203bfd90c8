/*
 * Wires the list base to the seen-row store. It loads, deletes and clears by kind, makes and binds
 * OVSeenCell rows, and resumes playback on a tap.
 */
#include "app/offline/OVSeenViewController.h"

#include <cmath>
#include <cstdlib>

#include "app/foundation/GeneralUtils.h"
#include "app/offline/OVSeenCell.h"
#include "app/player/PlayItemInfo.h"
#include "app/shell/ViewControllerBase.h"

OVSccVideoInfoList OVSeenViewController::loadRows(bool isFM)
{
    return OVSccVideoInfo::getAllSeenVideoInfos(isFM);
}

void OVSeenViewController::deleteStoredRows(const OVSccVideoInfoList& rows)
{
    OVSccVideoInfo::deleteSeenVideoInfos(rows);
}

void OVSeenViewController::deleteStoredRow(const std::shared_ptr<OVSccVideoInfo>& row)
{
    OVSccVideoInfo::deleteSeenVideoInfo(row);
}

void OVSeenViewController::deleteAllStored(bool isFM)
{
    OVSccVideoInfo::deleteAllSeenVideoInfos(isFM);
}

std::shared_ptr<OVSccBaseCell> OVSeenViewController::makeCell() const
{
    return std::make_shared<OVSeenCell>(reuseIdentifier());
}

void OVSeenViewController::bindCell(OVSccBaseCell& cell, const std::shared_ptr<OVSccVideoInfo>& row)
{
    // Cells of another type are left unbound.
    if (auto* seen = dynamic_cast<OVSeenCell*>(&cell))
        seen->setSeenInfo(row);
}

void OVSeenViewController::openRow(const std::shared_ptr<OVSccVideoInfo>& row)
{
    const std::string seen = row->seenTime();
    double start = 0;
    // An item that reads as played to the end restarts at 0. Otherwise strtod takes the leading
    // number of seenTime, so "312" resumes at 312, text with no leading number gives 0, and NaN,
    // infinity or negative values are forced to 0.
    if (GeneralUtils::GetLastTimePlayLocation(seen, row->duration()) != "已播完") {
        start = std::strtod(seen.c_str(), nullptr);
        if (!std::isfinite(start) || start < 0)
            start = 0;
    }
    // The start goes on the shared play object before the action runs, so whatever the row opens
    // reads the new position.
    PlayItemInfo::shareObject()->start = start;
    ViewControllerBase::parseAndResponseActionWith(*this, row);
}
