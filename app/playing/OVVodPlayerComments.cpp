// The on-demand page's comment list: paging through the newest comments, likes, the
// pop-up menu over a comment's text (like, reply, copy) and the start of a reply.
#include "app/playing/OVVodPlayerViewController.h"

#include "app/api/CommonNetwork.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/OVRefreshFooter.h"
#include "app/foundation/ViewScreenSizes.h"
#include "app/model/OVCommentInfo.h"
#include "app/model/OVVideoInfo.h"
#include "app/player/OVPlayerView.h"
#include "app/playing/OVCommentCell.h"
#include "app/playing/OVCommentFloatView.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/Json.h"
#include "platform/base/Strings.h"
#include "platform/net/Task.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/TopMessage.h"

namespace {

// Codes passed to OVLogsObject as they stand. A commentFailState of 2 marks a list that could not
// load, and 0 marks a list with no error. A page holds 10 comments, and the menu fades over 0.2 s.
constexpr ActionLogEventType kCommentsActionReply = 130;
constexpr ActionLogEventType kCommentsActionPraise = 131;
constexpr ActionLogEventType kCommentsActionCopy = 173;
constexpr unsigned long kCommentsStateNone = 0;
constexpr unsigned long kCommentsStateFailed = 2;
constexpr const char* kCommentsPageSize = "10";
constexpr double kCommentsMenuFade = 0.2;

// A count text read as an integer: leading digits, 0 for none.
long commentsCount(const std::string& text)
{
    // Leading spaces and tabs and one sign are accepted: "  -42x" gives -42, "+7" gives 7 and
    // "abc" gives 0. Digits stop being read once the value passes 10^11, which keeps the long from
    // overflowing.
    long value = 0;
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value > 100000000000L)
            break;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

// Returns the comment at a row of the list. It returns null for a row outside the list or an entry
// that is not an OVCommentInfo, so taps on stale rows do nothing.
std::shared_ptr<OVCommentInfo> commentAtRow(const OVVodTableView& table, long row)
{
    const auto& list = *table.commentArray();
    if (row < 0 || static_cast<size_t>(row) >= list.size())
        return nullptr;
    return std::dynamic_pointer_cast<OVCommentInfo>(list[static_cast<size_t>(row)]);
}

} // namespace

// ---- the list ---------------------------------------------------------------------------------

void OVVodPlayerViewController::reloadCommentsFlagged()
{
    auto table = vodTableView();
    // isCommonentReload is set only for the reload and the layout it forces, so the table can tell
    // a reload caused by the comments from any other reload.
    table->isCommonentReload = true;
    table->reloadData();
    table->layoutIfNeeded();
    table->isCommonentReload = false;
}

// Loads page commentPage of the newest comments, 10 to a page. Without a guid the list is marked
// failed and nothing is redrawn. Offline, an existing list stays and is redrawn, and only an empty
// one is marked failed.
void OVVodPlayerViewController::requestVodCommentInfos(const std::string& commentGuid)
{
    auto table = vodTableView();
    if (commentGuid.empty()) {
        table->commentFailState = kCommentsStateFailed;
        return;
    }
    if (!DeviceInfo::isNetWorkAvaliable()) {
        if (table->commentArray()->empty())
            table->commentFailState = kCommentsStateFailed;
        reloadCommentsFlagged();
        return;
    }
    base::Value parameters = base::Value::object();
    parameters["docUrl"] = commentGuid;
    parameters["p"] = std::to_string(commentPage);
    parameters["pagesize"] = kCommentsPageSize;
    parameters["type"] = "new";
    // Only the reply of the request the page holds now counts: one that was cancelled or
    // replaced (the page moved to another video) changes nothing.
    auto sent = std::make_shared<std::weak_ptr<net::Task>>();
    // sent holds the task this call started, and returned becomes true once requestNewstComment
    // has handed that task back. A reply that comes before then, from inside the call, is accepted
    // as it is, since no other request could have replaced it yet.
    auto returned = std::make_shared<bool>(false);
    std::weak_ptr<OVVodPlayerViewController> weak =
        std::static_pointer_cast<OVVodPlayerViewController>(shared_from_this());
    auto task = CommonNetwork::requestNewstComment(
        parameters,
        [weak, sent, returned](std::optional<std::vector<std::shared_ptr<OVCommentInfo>>> comments, bool success) {
            auto self = weak.lock();
            if (!self)
                return;
            // After that point, the reply counts only while commentTask is still this call's task;
            // a later request or a cleared task makes it drop.
            if (*returned && (!self->commentTask || self->commentTask != sent->lock()))
                return;
            self->afterCommentInfoReqeust(comments, success);
        });
    *sent = task;
    *returned = true;
    commentTask = task;
}

void OVVodPlayerViewController::afterCommentInfoReqeust(
    const std::optional<std::vector<std::shared_ptr<OVCommentInfo>>>& comments, bool success)
{
    auto table = vodTableView();
    auto footer = table->footerView;
    // The footer stops refreshing whatever the reply.
    if (footer)
        footer->endRefreshing();
    if (success) {
        // A successful reply clears the running task.
        commentTask.reset();
        if (comments && !comments->empty()) {
            table->setFooterViewIsHidden(false);
            footer = table->footerView;
            // On the first page the footer is reset. If this page already holds as many comments
            // as the first comment's p_count says there are, the footer says there is no more:
            // p_count "7" with 7 comments ends the list, while "25" with 10 leaves more to load.
            if (commentPage == 1 && footer) {
                // The footer comes back with the state of the video before: a new list starts ready.
                footer->resetNoMoreData();
                footer->endRefreshing();
                const auto& first = comments->front();
                if (first && static_cast<long>(comments->size()) >= commentsCount(first->p_count))
                    footer->endRefreshingWithNoMoreData();
            }
            // The page number moves on only after a non-empty page, so an empty or failed reply
            // asks for the same page again.
            ++commentPage;
            for (const auto& comment : *comments)
                table->commentArray()->push_back(comment);
        } else {
            // An empty page means the end of the list. If nothing is shown at all, the footer is
            // hidden, the table shows its no-comments state and the error mark is cleared.
            if (footer)
                footer->endRefreshingWithNoMoreData();
            if (table->commentArray()->empty()) {
                table->setFooterViewIsHidden(true);
                table->AfterRequestCommentInfosNoInfo();
                table->commentFailState = kCommentsStateNone;
            }
        }
    } else if (table->commentArray()->empty()) {
        // A failed load keeps a list already shown; only an empty list is marked failed.
        table->commentFailState = kCommentsStateFailed;
    }
    reloadCommentsFlagged();
    // isScrollComment asks, once, for the list to be shown after this load. It jumps to the first
    // comment without animation, opens the input when the video has no comments, and is then
    // cleared.
    if (isScrollComment) {
        if (table->numberOfRowsInSection(*table, 1) > 0)
            table->scrollToRowAtIndexPath(ui::IndexPath(1, 0), ui::TableViewScrollPosition::Top, false);
        if (playInfo && commentsCount(playInfo->commentNo()) == 0)
            showSendCommentView();
        isScrollComment = false;
    }
}

void OVVodPlayerViewController::requestMoreCommentsForVodTableView(OVVodTableView& table)
{
    // More pages are asked for only after the first page has loaded, when commentPage is past 1;
    // otherwise the footer just says there is no more.
    if (commentPage > 1) {
        requestVodCommentInfos(guid);
        return;
    }
    if (table.footerView)
        table.footerView->endRefreshingWithNoMoreData();
}

void OVVodPlayerViewController::requestCommnetAddress(const std::string& addressGuid)
{
    // Looks up the video's record by guid, stores its Name as the video name the send needs, then
    // loads the comments for guid. Offline, a message shows and the footer stops; if no record
    // comes back, nothing more happens.
    if (addressGuid.empty())
        return;
    if (!DeviceInfo::isNetWorkAvaliable()) {
        ui::TopMessage::show(kNoNetworkMessage, ui::TopMessageType::Message);
        if (auto footer = vodTableView()->footerView)
            footer->endRefreshing();
        return;
    }
    std::weak_ptr<OVVodPlayerViewController> weak =
        std::static_pointer_cast<OVVodPlayerViewController>(shared_from_this());
    CommonNetwork::requestShareAddressByGuid(addressGuid, [weak](std::optional<base::Value> record) {
        auto self = weak.lock();
        if (!self || !record)
            return;
        self->videoName = base::getString(*record, "Name");
        self->requestVodCommentInfos(self->guid);
    });
}

// ---- the rows' events --------------------------------------------------------------------------

void OVVodPlayerViewController::vodTableViewCommentCellAtIndexPath(OVVodTableView&, const ui::IndexPath& indexPath,
                                                                   long eventTag)
{
    // The cell's tag says which part was tapped. The like button likes, the text toggles the
    // pop-up menu, the reply button starts a reply, and a touch elsewhere in the cell closes the
    // menu.
    switch (eventTag) {
    case OVCommentCell::kPraiseTag:
        OVLogsObject::sendActionLogEventType(kCommentsActionPraise);
        commentPraiseVcWithIndex(indexPath);
        break;
    case OVCommentCell::kTextTag: showMenu(indexPath, ui::Point{0, 0}); break;
    case OVCommentCell::kReplyTag:
        OVLogsObject::sendActionLogEventType(kCommentsActionReply);
        commentReplyVcWithIndex(indexPath);
        break;
    case OVCommentCell::kTouchTag: hiddenFloatMenu(); break;
    default: break;
    }
}

void OVVodPlayerViewController::commentPraiseVcWithIndex(const ui::IndexPath& indexPath)
{
    // Any open menu closes first. An already liked comment only shows a message. A comment without
    // an id, or a tap while another like is being sent, is ignored.
    hiddenFloatMenu();
    auto comment = commentAtRow(*vodTableView(), indexPath.row);
    if (!comment)
        return;
    if (comment->isPraise) {
        ui::TopMessage::show(kPraisedMessage, ui::TopMessageType::Message);
        return;
    }
    if (comment->comment_id.empty() || isPraiseing)
        return;
    // Remembered only for a like that is sent: a tap while one runs must not take its reply.
    praisingComment = comment;
    isPraiseing = true;
    base::Value parameters = base::Value::object();
    parameters["cmtId"] = comment->comment_id;
    // Without a current video, docUrl is sent empty.
    parameters["docUrl"] = playInfo ? playInfo->guid() : std::string();
    parameters["rt"] = "sj";
    std::weak_ptr<OVVodPlayerViewController> weak =
        std::static_pointer_cast<OVVodPlayerViewController>(shared_from_this());
    CommonNetwork::requestCommentPraise(parameters, [weak](bool success) {
        if (auto self = weak.lock())
            self->afterPariseRequest(success);
    });
}

void OVVodPlayerViewController::afterPariseRequest(bool success)
{
    // The flag clears whatever the reply. On success the comment that was sent is marked liked,
    // its count text goes up by one ("12" becomes "13", and "" becomes "1"), and the comment
    // section redraws.
    isPraiseing = false;
    if (!success || !praisingComment)
        return;
    praisingComment->isPraise = true;
    praisingComment->uptimes = std::to_string(commentsCount(praisingComment->uptimes) + 1);
    vodTableView()->reloadSections({1}, ui::TableViewRowAnimation::None);
}

void OVVodPlayerViewController::commentReplyVcWithIndex(const ui::IndexPath& indexPath)
{
    // A reply starts only for a comment with an id, at a row still in the list.
    hiddenFloatMenu();
    auto comment = commentAtRow(*vodTableView(), indexPath.row);
    if (comment && !comment->comment_id.empty())
        showInputView(comment);
}

void OVVodPlayerViewController::showInputView(const std::shared_ptr<OVCommentInfo>& comment)
{
    showSendCommentView();
    auto input = sendCommentView()->contentView;
    // Fills the input with the quoted comment, so for user "u" who wrote "hi" it reads "//@u:hi".
    // The cursor is put at the start so the reply is typed before the quote.
    input->setText("//@" + comment->uname + ":" + comment->comment_contents);
    input->setSelectedRange({0, 0});
}

// ---- the pop-up menu ----------------------------------------------------------------------------

std::shared_ptr<OVCommentFloatView> OVVodPlayerViewController::floatView()
{
    // Built once, hidden, on top of the page's view. Its three buttons call back through a weak
    // handle to the page and act on the row stored in index.
    if (m_floatView)
        return m_floatView;
    m_floatView = std::make_shared<OVCommentFloatView>(ui::Rect());
    view()->addSubview(m_floatView);
    m_floatView->setHidden(true);
    std::weak_ptr<OVVodPlayerViewController> weak =
        std::static_pointer_cast<OVVodPlayerViewController>(shared_from_this());
    m_floatView->praiseButton->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock())
                self->floatPraiseAction();
        },
        ui::ControlEventTouchUpInside);
    m_floatView->cpButton->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock())
                self->floatCopyAction();
        },
        ui::ControlEventTouchUpInside);
    m_floatView->commentButton->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock())
                self->floatCommentAction();
        },
        ui::ControlEventTouchUpInside);
    return m_floatView;
}

void OVVodPlayerViewController::showMenu(const ui::IndexPath& indexPath, ui::Point)
{
    auto table = vodTableView();
    auto cell = std::dynamic_pointer_cast<OVCommentCell>(table->ui::TableView::cellForRowAtIndexPath(indexPath));
    // Only a cell the table returns as an OVCommentCell, holding a comment with an id, opens the
    // menu.
    if (!cell || !cell->object || cell->object->comment_id.empty())
        return;
    auto menu = floatView();
    // Each text tap toggles the menu. A hidden menu opens over this row; an open one closes and
    // only remembers this row.
    if (menu->isHidden()) {
        if (cell->floatButton)
            cell->floatButton->setSelected(true);
        const ui::Rect r = cell->contentLabel->convertRectTo(cell->contentLabel->bounds(), view().get());
        // The large screen class gets a 180 by 46 menu and the others a 187 by 45 menu, centred
        // across the portrait width in every case.
        const bool large = ViewScreenSizes::pick(1, 0, 0) == 1;
        const double width = large ? 180 : 187;
        const double height = large ? 46 : 45;
        const double x = (ViewScreenSizes::portraitWidth() - width) / 2;
        // The room between the player's bottom and the top of the text.
        const double room = r.y() - playerView()->view()->frame().height();
        // The menu goes above the text when it fits between the player and the text, and just
        // below the text otherwise. With the text at 300 and a player 211 high, the room is 89,
        // which is at least 45, so the menu sits at y 255 and setViewDirection is told it is
        // above.
        const bool above = room >= height;
        menu->setFrame(ui::Rect(x, above ? r.y() - height : r.y() + r.height(), width, height));
        menu->setViewDirection(above);
        menu->layoutIfNeeded();
        // The menu's like state follows the cell's like button.
        menu->setIsParise(cell->praiseButton && cell->praiseButton->isSelected());
        menu->index = indexPath;
        view()->bringSubviewToFront(menu);
        showFloatMenu();
    } else {
        if (cell->floatButton)
            cell->floatButton->setSelected(false);
        hiddenFloatMenu();
        menu->index = indexPath;
    }
}

void OVVodPlayerViewController::showFloatMenu()
{
    auto menu = floatView();
    // An open menu is left as it is; a hidden one fades in over 0.2 s. At the end it is unhidden
    // again only if it is still visible.
    if (!menu->isHidden())
        return;
    menu->setAlpha(0);
    menu->setHidden(false);
    std::weak_ptr<OVCommentFloatView> weakMenu = menu;
    ui::View::animate(
        kCommentsMenuFade, [menu] { menu->setAlpha(1); },
        [weakMenu](bool) {
            if (auto shown = weakMenu.lock(); shown && shown->alpha() > 0)
                shown->setHidden(false);
        });
}

void OVVodPlayerViewController::hiddenFloatMenu()
{
    if (!m_floatView)
        return;
    auto menu = m_floatView;
    std::weak_ptr<OVCommentFloatView> weakMenu = menu;
    ui::View::animate(
        kCommentsMenuFade, [menu] { menu->setAlpha(0); },
        [weakMenu](bool) {
            // A menu opened again meanwhile stays.
            if (auto gone = weakMenu.lock(); gone && gone->alpha() == 0)
                gone->setHidden(true);
        });
}

void OVVodPlayerViewController::floatPraiseAction()
{
    // The menu vanishes at once rather than fading, and the like goes to the row the menu was
    // opened on.
    floatView()->setHidden(true);
    commentPraiseVcWithIndex(floatView()->index);
    OVLogsObject::sendActionLogEventType(kCommentsActionPraise);
}

void OVVodPlayerViewController::floatCopyAction()
{
    // Copies the text of the cell at the menu's row. If the table does not return that cell,
    // nothing is copied and nothing is logged.
    auto menu = floatView();
    menu->setHidden(true);
    auto cell =
        std::dynamic_pointer_cast<OVCommentCell>(vodTableView()->ui::TableView::cellForRowAtIndexPath(menu->index));
    if (!cell || !cell->contentLabel)
        return;
    services::Pasteboard::general().setString(cell->contentLabel->text());
    OVLogsObject::sendActionLogEventType(kCommentsActionCopy);
}

void OVVodPlayerViewController::floatCommentAction()
{
    // Starts a reply to the menu's row, just as the reply button does.
    floatView()->setHidden(true);
    commentReplyVcWithIndex(floatView()->index);
    OVLogsObject::sendActionLogEventType(kCommentsActionReply);
}
