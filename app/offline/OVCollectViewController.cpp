/*
 * Fills in the favourites list's hooks: loading and deleting go to OVSccVideoInfo's collect store
 * for the current kind, cells are OVCollectCell, and a tap hands the row to the shared action
 * handling.
 */
#include "app/offline/OVCollectViewController.h"

#include "app/offline/OVCollectCell.h"
#include "app/shell/ViewControllerBase.h"

OVSccVideoInfoList OVCollectViewController::loadRows(bool isFM)
{
    return OVSccVideoInfo::getAllCollectVideoInfos(isFM);
}

void OVCollectViewController::deleteStoredRows(const OVSccVideoInfoList& rows)
{
    OVSccVideoInfo::deleteCollectVideoInfos(rows);
}

void OVCollectViewController::deleteStoredRow(const std::shared_ptr<OVSccVideoInfo>& row)
{
    OVSccVideoInfo::deleteCollectVideoInfo(row);
}

void OVCollectViewController::deleteAllStored(bool isFM)
{
    OVSccVideoInfo::deleteAllCollectVideoInfos(isFM);
}

std::shared_ptr<OVSccBaseCell> OVCollectViewController::makeCell() const
{
    return std::make_shared<OVCollectCell>(reuseIdentifier());
}

void OVCollectViewController::bindCell(OVSccBaseCell& cell, const std::shared_ptr<OVSccVideoInfo>& row)
{
    // A cell of any other type is left unbound.
    if (auto* collect = dynamic_cast<OVCollectCell*>(&cell))
        collect->setCollectInfo(row);
}

void OVCollectViewController::openRow(const std::shared_ptr<OVSccVideoInfo>& row)
{
    // Nothing here records a play position; the row goes to the shared action handling with this
    // screen as the origin.
    ViewControllerBase::parseAndResponseActionWith(*this, row);
}
