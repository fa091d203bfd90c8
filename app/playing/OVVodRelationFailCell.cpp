/*
 * A table row with a white background holding both a load-failed face and a waiting face;
 * setVideoFailState stores the state and shows or hides each face by it.
 */
#include "app/playing/OVVodRelationFailCell.h"

#include "app/foundation/OVLoadDataFailView.h"
#include "app/foundation/OVWaitingView.h"
#include "app/playing/StateRowFaces.h"

OVVodRelationFailCell::OVVodRelationFailCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto content = contentView();
    content->setBackgroundColor(ui::Color::white());
    loadFailView = StateRowFaces::loadFailed();
    StateRowFaces::fill(*content, loadFailView);
    watiView = StateRowFaces::waiting();
    StateRowFaces::fill(*content, watiView);
}

OVVodRelationFailCell::~OVVodRelationFailCell() = default;

void OVVodRelationFailCell::setVideoFailState(unsigned long state)
{
    m_videoFailState = state;
    // States 0 and 2 show the failed face and 1 the waiting face; any other value, such as 3,
    // hides both.
    loadFailView->setHidden(state != 0 && state != 2);
    watiView->setHidden(state != 1);
}
