/*
 * A grid tile: the shared account parts go into the content view, each fill shows the hidden
 * follower text "0订阅", and updateSubButtonStatus changes only the button.
 */
#include "app/wemedia/OVSubCollectionCell.h"

#include "app/wemedia/WeMediaParts.h"

using namespace WeMediaParts;

OVSubCollectionCell::OVSubCollectionCell(const ui::Rect& frame)
    : ui::CollectionViewCell(frame)
{
    buildAccountParts(*contentView());
}

OVSubCollectionCell::~OVSubCollectionCell() = default;

void OVSubCollectionCell::setContentObject(const std::shared_ptr<OVWeMediaInfo>& object)
{
    m_object = object;
    fillAccountParts(object, "0订阅");
}

void OVSubCollectionCell::updateSubButtonStatus(bool followed)
{
    // Leaves the stored account's own followed value untouched.
    setSubscribeButton(*subButton, followed);
}
