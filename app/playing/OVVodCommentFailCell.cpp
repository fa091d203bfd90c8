/*
 * Builds the placeholder row for an empty comment section. The waiting, load-failed and no-comment
 * faces are all added to the content view at construction. The stored state then decides which one
 * of them is visible.
 */
#include "app/playing/OVVodCommentFailCell.h"

#include "app/foundation/OVLoadDataFailView.h"
#include "app/foundation/OVWaitingView.h"
#include "app/playing/NoContentView.h"
#include "app/playing/StateRowFaces.h"
#include "platform/ui/gfx/Image.h"

OVVodCommentFailCell::OVVodCommentFailCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    // A tap gives no highlight, though it still reaches the list as a row tap.
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto content = contentView();
    content->setBackgroundColor(ui::Color::white());
    watiView = StateRowFaces::waiting();
    StateRowFaces::fill(*content, watiView);
    loadFailView = StateRowFaces::loadFailed();
    StateRowFaces::fill(*content, loadFailView);
    noCommentView = std::make_shared<NoContentView>();
    noCommentView->getNoContentImage(ui::Image::named("no_comment"), kNoCommentTitle, "");
    StateRowFaces::fill(*content, noCommentView);
}

OVVodCommentFailCell::~OVVodCommentFailCell() = default;

void OVVodCommentFailCell::setCommentFailState(unsigned long state)
{
    m_commentFailState = state;
    updateFailCellShow();
}

void OVVodCommentFailCell::updateFailCellShow()
{
    // Each face matches exactly one state value, so states above 2 hide all three. The constructor
    // does not call this; the faces are first sorted out when setCommentFailState runs.
    watiView->setHidden(m_commentFailState != 1);
    loadFailView->setHidden(m_commentFailState != 2);
    noCommentView->setHidden(m_commentFailState != 0);
}
