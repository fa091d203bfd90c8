// The detail page's comments against the sandbox: paging, likes, replies, the pop-up menu
// and copy, the input sheet on the keyboard, signed sending behind the login guard, and the
// hold an open input puts on the player's next video.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/accounts/OVLoginManager.h"
#include "app/api/ApiHosts.h"
#include "app/api/CommonNetwork.h"
#include "app/foundation/OVRefreshFooter.h"
#include "app/model/OVCommentInfo.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/player/OVPlayerView.h"
#include "app/playing/OVCommentCell.h"
#include "app/playing/OVCommentFloatView.h"
#include "app/playing/OVSendCommentView.h"
#include "app/playing/OVVodPlayerViewController.h"
#include "app/playing/OVVodTableView.h"
#include "app/shell/AppDelegate.h"
#include "platform/base/Json.h"
#include "platform/base/Settings.h"
#include "platform/net/Task.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/Window.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/playing/VodScreenTest.h"

namespace {

// The video id every comment request must carry as docUrl; the page is opened on it, and the send
// sign is worked out over the video name together with it.
constexpr const char* kCommentsGuid = "c007a299-6342-564a-af71-d1366f519d7b";
// Given to the page through the sign-key environment variable in SetUp; later cases put another
// key in the settings or empty both to show a refused sign and a send that never leaves.
constexpr const char* kCommentsKey = "TESTKEY8";

// Each test opens its pages through newPage so TearDown can release their players; one headless
// window is shared, and openPage replaces it each time it is called.
class VodCommentsTest : public VodScreenTest {
protected:
    void SetUp() override
    {
        VodScreenTest::SetUp();
        // Overwrite flag 1 replaces any value already in the environment, so each test starts with
        // this key even after a test that unset it.
        setenv(CommonNetwork::kCommentSignKeyVariable, kCommentsKey, 1);
        startSandbox();
        // Copy assertions compare the pasteboard's string, so it is emptied before each test.
        services::Pasteboard::general().reset();
    }

    void TearDown() override
    {
        // Player views are released before the pages are dropped; pages that never built one are
        // skipped.
        for (auto& page : pages)
            if (page->hasPlayerView())
                page->playerView()->deallocObject();
        pages.clear();
        // The host goes after the pages, and the keyboard and login guard are reset so no test
        // inherits a visible keyboard or a running login check.
        host.reset();
        ui::Keyboard::shared().reset();
        OVLoginManager::shareInstance()->clearLoginGuard();
        // One test unsets this itself; unsetting again here leaves the environment as it was
        // before SetUp.
        unsetenv(CommonNetwork::kCommentSignKeyVariable);
        VodScreenTest::TearDown();
    }

    // Not put in any window: tests that call the page's reply handlers directly use it bare, while
    // openPage builds on it.
    std::shared_ptr<OVVodPlayerViewController> newPage()
    {
        auto page = ui::ViewController::make<OVVodPlayerViewController>();
        pages.push_back(page);
        return page;
    }

    // The sandbox's first video shown in a window, its first page of comments in.
    std::shared_ptr<OVVodPlayerViewController> openPage()
    {
        auto page = newPage();
        host = std::make_unique<ui::HeadlessHost>(base::DeviceProfile::current());
        // The page is made root and the host settled before the link is given, so the page has its
        // view and table when loading starts.
        host->window()->setRootViewController(page);
        host->settle();
        base::Value link = base::Value::object();
        link["type"] = "video";
        link["videoId"] = kCommentsGuid;
        link["from"] = "h5";
        // A link object with type, videoId and from keys, handled as when the page is opened from
        // outside.
        page->prepareVodPlayInfo(link);
        // Waits up to 30 for both conditions: rows listed alone could still precede the end of the
        // reply handling, so the cleared task is required too.
        EXPECT_TRUE(runUntil([&] { return !page->vodTableView()->commentArray()->empty() && !page->commentTask; }, 30));
        // Settling again lays out the comment rows that just arrived, for tests that read cell
        // frames.
        host->settle();
        return page;
    }

    // True once the page's current comment task has been cleared, within runUntil's default wait.
    bool answered(const std::shared_ptr<OVVodPlayerViewController>& page)
    {
        return runUntil([&] { return !page->commentTask; });
    }

    // vodTableView is not const, hence the cast; row must be below the list's size, and a row
    // holding something other than a comment gives null.
    static std::shared_ptr<OVCommentInfo> comment(const OVVodPlayerViewController& page, size_t row)
    {
        return std::dynamic_pointer_cast<OVCommentInfo>(
            (*const_cast<OVVodPlayerViewController&>(page).vodTableView()->commentArray())[row]);
    }

    // Reads the footer's state even while it is hidden, when refreshFooter() returns null.
    static ui::RefreshState footerState(OVVodPlayerViewController& page)
    {
        return page.vodTableView()->footerView->state();
    }

    // Requests the sandbox recorded for the comment role at this path, in arrival order; tests
    // read back() for the latest.
    std::vector<sandbox::RequestRecord> commentRequests(const std::string& path)
    {
        return server->requests(sandbox::Role::Comment, path);
    }

    static std::string banner()
    {
        // The text of the message shown at the top, or an empty string when none is shown, so it
        // compares directly with the page's message constants.
        auto shown = ui::TopMessage::current();
        return shown ? shown->text() : std::string();
    }

    // Comments c0, c1, … each carrying total as the list's count; "7 of 7" means seven comments
    // each saying there are seven.
    static std::vector<std::shared_ptr<OVCommentInfo>> someComments(size_t n, const std::string& total)
    {
        std::vector<std::shared_ptr<OVCommentInfo>> list;
        for (size_t i = 0; i < n; ++i) {
            auto c = std::make_shared<OVCommentInfo>();
            c->comment_id = "c" + std::to_string(i);
            c->comment_contents = "评论" + std::to_string(i);
            c->p_count = total;
            list.push_back(c);
        }
        return list;
    }

    std::unique_ptr<ui::HeadlessHost> host;
    std::vector<std::shared_ptr<OVVodPlayerViewController>> pages;
};

TEST_F(VodCommentsTest, CommentsPageInUntilAnEmptyPage)
{
    auto page = openPage();
    auto table = page->vodTableView();
    // The sandbox holds 25 comments for this video, served 10 a page; commentPage is the next page
    // to ask for.
    ASSERT_EQ(table->commentArray()->size(), 10u);
    EXPECT_EQ(comment(*page, 0)->p_count, "25");
    EXPECT_EQ(page->commentPage, 2);
    // The footer is in the list and not yet at its end after the first page.
    EXPECT_EQ(table->refreshFooter(), table->footerView);
    EXPECT_NE(footerState(*page), ui::RefreshState::NoMoreData);

    // 10 and 10 more, then a short page that does not end the list, then an empty one that does
    struct Pull {
        const char* p;
        size_t listed;
        bool ended;
    };
    // Traced: page 2 lists 20, page 3 brings only 5 (25) yet the list stays open, page 4 is empty
    // and ends it.
    for (const Pull& pull : {Pull{"2", 20, false}, Pull{"3", 25, false}, Pull{"4", 25, true}}) {
        SCOPED_TRACE(pull.p);
        page->requestMoreCommentsForVodTableView(*table);
        ASSERT_TRUE(answered(page));
        auto sent = commentRequests("geti");
        ASSERT_FALSE(sent.empty());
        // The latest request must ask for this page, 10 rows, newest first, for this video.
        EXPECT_EQ(sent.back().param("p"), pull.p);
        EXPECT_EQ(sent.back().param("pagesize"), "10");
        EXPECT_EQ(sent.back().param("type"), "new");
        EXPECT_EQ(sent.back().param("docUrl"), kCommentsGuid);
        EXPECT_EQ(table->commentArray()->size(), pull.listed);
        EXPECT_EQ(footerState(*page) == ui::RefreshState::NoMoreData, pull.ended);
    }
    // The empty page does not move the page counter on, so a later pull would ask for page 4
    // again.
    EXPECT_EQ(page->commentPage, 4);
}

TEST_F(VodCommentsTest, TheFirstPageEndsTheListWhenItHoldsTheWholeCount)
{
    struct Case {
        const char* name;
        size_t count;
        std::string total;
        bool success;
        bool ended;
        bool footerHidden;
        unsigned long state;
        long nextPage;
    };
    // Worked cases: 7 of 7 and 10 of 10 end the list at once; 10 of 25 stays open; an empty first
    // page hides the footer and sets state 0; a failed one hides it and sets 2; both leave the
    // next page at 1.
    const std::vector<Case> cases = {
        {"7 of 7", 7, "7", true, true, false, 1, 2},
        {"10 of 25", 10, "25", true, false, false, 1, 2},
        {"10 of 10", 10, "10", true, true, false, 1, 2},
        {"empty first page", 0, "0", true, false, true, 0, 1},
        {"failed first page", 0, "", false, false, true, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = newPage();
        auto table = page->vodTableView();
        // Every case starts from state 1 and a hidden footer, so each assertion shows what the
        // reply itself set.
        table->commentFailState = 1;
        table->setFooterViewIsHidden(true);
        if (c.success)
            page->afterCommentInfoReqeust(someComments(c.count, c.total), true);
        else
            page->afterCommentInfoReqeust(std::nullopt, false);
        EXPECT_EQ(table->commentArray()->size(), c.count);
        // a hidden footer is out of the list, whatever its state
        EXPECT_EQ(table->refreshFooter() == nullptr, c.footerHidden);
        if (!c.footerHidden) {
            EXPECT_EQ(footerState(*page) == ui::RefreshState::NoMoreData, c.ended);
        }
        EXPECT_EQ(table->commentFailState, c.state);
        EXPECT_EQ(page->commentPage, c.nextPage);
    }

    // asking for more before any page came sends nothing and ends the list
    auto page = newPage();
    page->guid = kCommentsGuid;
    // No first page has arrived on this page, so the call ends the list at once instead of asking.
    page->requestMoreCommentsForVodTableView(*page->vodTableView());
    EXPECT_EQ(footerState(*page), ui::RefreshState::NoMoreData);
    // Waits a fixed half second so a request sent anyway would have reached the sandbox before the
    // check.
    runUntil([] { return false; }, 0.5);
    EXPECT_TRUE(commentRequests("geti").empty());

    // opened at the comments: the first reply takes the flag, and opens the sheet only for a
    // video without comments
    for (const char* count : {"0", "3"}) {
        auto opened = newPage();
        opened->playInfo = OrvelDB::context().create<OVVideoInfo>(OVVideoInfo::kEntityName);
        opened->playInfo->setCommentNo(count);
        opened->isScrollComment = true;
        opened->afterCommentInfoReqeust(std::nullopt, false);
        EXPECT_FALSE(opened->isScrollComment);
        EXPECT_EQ(opened->shadeView()->isHidden(), std::string(count) != "0") << count;
    }

    // a failed later page keeps what is listed
    page->afterCommentInfoReqeust(someComments(10, "25"), true);
    page->vodTableView()->commentFailState = 1;
    page->afterCommentInfoReqeust(std::nullopt, false);
    EXPECT_EQ(page->vodTableView()->commentArray()->size(), 10u);
    EXPECT_EQ(page->vodTableView()->commentFailState, 1u);
    EXPECT_EQ(page->commentPage, 2);
}

TEST_F(VodCommentsTest, OnlyTheReplyOfTheCurrentRequestCounts)
{
    auto page = openPage();
    auto table = page->vodTableView();
    // a request replaced by another: only the second one's page is listed
    table->commentArray()->clear();
    page->commentPage = 1;
    // The second call replaces the first request; if both replies were listed there would be 20
    // rows.
    page->requestVodCommentInfos(page->guid);
    page->requestVodCommentInfos(page->guid);
    ASSERT_TRUE(answered(page));
    // An extra second lets a late reply of the replaced request arrive before the count is
    // checked.
    runUntil([] { return false; }, 1);
    EXPECT_EQ(table->commentArray()->size(), 10u);

    // a cancelled request (the page moved on) shows no failure and lists nothing
    table->commentArray()->clear();
    page->commentPage = 1;
    page->requestVodCommentInfos(page->guid);
    ASSERT_TRUE(page->commentTask);
    // Cancelling and clearing the task stands for a page that moved on; fail state and the scroll
    // flag are then set so any handling of the cancelled reply would show.
    page->commentTask->cancel();
    page->commentTask.reset();
    table->commentFailState = 1;
    page->isScrollComment = true;
    runUntil([] { return false; }, 1);
    EXPECT_TRUE(table->commentArray()->empty());
    EXPECT_EQ(table->commentFailState, 1u);
    EXPECT_TRUE(page->isScrollComment);
}

TEST_F(VodCommentsTest, LikesCountUpOneAtATime)
{
    auto page = openPage();
    auto table = page->vodTableView();
    // An empty like count counts as 0, so a like makes it "1"; "9" goes to "10"; a cleared id
    // stands for a comment made on the device.
    comment(*page, 0)->uptimes = "";
    comment(*page, 1)->uptimes = "9";
    comment(*page, 2)->comment_id.clear();
    // Section 1 holds the comments; the tag picks the like button of that row.
    auto like = [&](int row) { page->vodTableViewCommentCellAtIndexPath(*table, {1, row}, OVCommentCell::kPraiseTag); };

    like(0);
    // The busy flag is set before the request goes out and cleared when its reply is handled.
    EXPECT_TRUE(page->isPraiseing);
    ASSERT_TRUE(runUntil([&] { return !page->isPraiseing; }));
    EXPECT_TRUE(comment(*page, 0)->isPraise);
    EXPECT_EQ(comment(*page, 0)->uptimes, "1");
    // One vote request with the comment's id, the video id and rt "sj".
    auto votes = commentRequests("vote");
    ASSERT_EQ(votes.size(), 1u);
    EXPECT_EQ(votes[0].param("cmtId"), comment(*page, 0)->comment_id);
    EXPECT_EQ(votes[0].param("docUrl"), kCommentsGuid);
    EXPECT_EQ(votes[0].param("rt"), "sj");

    // liked already: a notice and no request
    like(0);
    EXPECT_EQ(banner(), OVVodPlayerViewController::kPraisedMessage);
    // one at a time: the second like while the first runs is dropped
    like(1);
    // Sent while the like on row 1 is still running, so it is dropped and row 3 stays unliked.
    like(3);
    ASSERT_TRUE(runUntil([&] { return !page->isPraiseing; }));
    EXPECT_EQ(comment(*page, 1)->uptimes, "10");
    EXPECT_FALSE(comment(*page, 3)->isPraise);
    // a comment made on the device has no id: no like, no reply, no menu
    like(2);
    page->vodTableViewCommentCellAtIndexPath(*table, {1, 2}, OVCommentCell::kReplyTag);
    page->vodTableViewCommentCellAtIndexPath(*table, {1, 2}, OVCommentCell::kTextTag);
    EXPECT_FALSE(page->isPraiseing);
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    runUntil([] { return false; }, 0.5);
    // Only rows 0 and 1 reached the service: the repeat like, the dropped one and the id-less one
    // sent nothing.
    EXPECT_EQ(commentRequests("vote").size(), 2u);

    // a refused like changes nothing and may be tried again
    sandbox::Fault refused;
    // A vote answer of "0" is taken as refused; the same row liked after the fault is cleared goes
    // through, so the refusal left nothing marked.
    refused.body = "0";
    server->setFault(sandbox::rolePath(sandbox::Role::Comment, "vote"), refused);
    like(3);
    ASSERT_TRUE(runUntil([&] { return !page->isPraiseing; }));
    EXPECT_FALSE(comment(*page, 3)->isPraise);
    server->clearFaults();
    like(3);
    ASSERT_TRUE(runUntil([&] { return !page->isPraiseing; }));
    EXPECT_TRUE(comment(*page, 3)->isPraise);
}

TEST_F(VodCommentsTest, AReplyQuotesTheCommentAfterTheCursor)
{
    auto page = openPage();
    comment(*page, 0)->uname = "Tom";
    comment(*page, 0)->comment_contents = "hi";
    page->vodTableViewCommentCellAtIndexPath(*page->vodTableView(), {1, 0}, OVCommentCell::kReplyTag);
    auto input = page->sendCommentView()->contentView;
    // The quote is put in as //@name:text with the cursor at the start, so what the user types
    // goes before it.
    EXPECT_EQ(input->text(), "//@Tom:hi");
    EXPECT_EQ(input->selectedRange(), (ui::TextRange{0, 0}));
    EXPECT_EQ(page->sendCommentView()->currentLabel->text(), "5");
    // 0.2 lets the keyboard come up before its visibility is read.
    host->advance(0.2);
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
    EXPECT_FALSE(page->shadeView()->isHidden());
    // the player's next is not held by a reply
    EXPECT_FALSE(page->playerView()->isCommenting);
}

TEST_F(VodCommentsTest, TheMenuOpensWhereThereIsRoomAndASecondTapClosesIt)
{
    auto page = openPage();
    auto table = page->vodTableView();
    // Scrolling the first comment row to the top puts the comments under the player.
    table->scrollToRowAtIndexPath(ui::IndexPath(1, 0), ui::TableViewScrollPosition::Top, false);
    host->settle();
    // the first comment's text just under the player: no room above it
    {
        auto first = std::dynamic_pointer_cast<OVCommentCell>(table->ui::TableView::cellForRowAtIndexPath({1, 0}));
        ASSERT_TRUE(first);
        const ui::Rect inTable = first->contentLabel->convertRectTo(first->contentLabel->bounds(), table.get());
        // Offsets the table so the first comment's text sits 10 above where it was, leaving less
        // than the menu's height between it and the player.
        table->setContentOffset({0, inTable.y() - 10});
        host->settle();
    }
    auto textTap = [&](int row) {
        page->vodTableViewCommentCellAtIndexPath(*table, {1, row}, OVCommentCell::kTextTag);
    };
    // The player is taken to start at the top of the page, so its height is where the room above a
    // comment's text begins.
    const double playerBottom = page->playerView()->view()->frame().height();
    for (int row : {0, 2}) {
        SCOPED_TRACE(row);
        auto cell = std::dynamic_pointer_cast<OVCommentCell>(table->ui::TableView::cellForRowAtIndexPath({1, row}));
        ASSERT_TRUE(cell);
        const ui::Rect text = cell->contentLabel->convertRectTo(cell->contentLabel->bounds(), page->view().get());
        // Room above means at least 45, the menu's height, between the player's bottom and the
        // text's top.
        const bool above = text.y() - playerBottom >= 45;
        EXPECT_EQ(above, row != 0);
        textTap(row);
        auto menu = page->floatView();
        EXPECT_FALSE(menu->isHidden());
        EXPECT_TRUE(cell->floatButton->isSelected());
        EXPECT_EQ(menu->viewDirection(), above);
        EXPECT_EQ(menu->index, ui::IndexPath(1, row));
        const ui::Rect f = menu->frame();
        EXPECT_EQ(f.width(), 187);
        EXPECT_EQ(f.height(), 45);
        // The menu is 187 wide and centred on the 375-wide screen, so x is (375 − 187) / 2 = 94.
        EXPECT_EQ(f.x(), (375 - 187) / 2.0);
        // Above, its bottom meets the text's top (text.y − 45); below, its top meets the text's
        // bottom.
        EXPECT_NEAR(f.y(), above ? text.y() - 45 : text.y() + text.height(), 1e-6);
        // a second tap on the text closes it after its fade
        textTap(row);
        EXPECT_FALSE(cell->floatButton->isSelected());
        // The closing fade takes up to 0.25 before the menu is hidden.
        host->advance(0.25);
        EXPECT_TRUE(menu->isHidden());
    }

    // copy puts the row's text on the pasteboard; like and reply act on the menu's row
    textTap(2);
    auto menu = page->floatView();
    menu->cpButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_TRUE(menu->isHidden());
    EXPECT_EQ(services::Pasteboard::general().string(), comment(*page, 2)->comment_contents);
    textTap(2);
    menu->praiseButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_TRUE(page->isPraiseing);
    ASSERT_TRUE(runUntil([&] { return !page->isPraiseing; }));
    EXPECT_TRUE(comment(*page, 2)->isPraise);
    host->settle();
    textTap(2);
    EXPECT_TRUE(menu->praiseButton->isSelected());
    // After the like, the menu's like button opens selected with the liked title.
    EXPECT_EQ(*menu->praiseButton->currentTitle(), "已赞");
    menu->commentButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // The reply from the menu quotes the menu's row, as a reply from the row's own button does.
    EXPECT_EQ(page->sendCommentView()->contentView->text(),
              "//@" + comment(*page, 2)->uname + ":" + comment(*page, 2)->comment_contents);

    // a row off screen has no text to copy: nothing is copied
    services::Pasteboard::general().reset();
    // Row 9 is set directly as the menu's row without scrolling; the copy finds no text there, so
    // the pasteboard stays without a string.
    page->floatView()->index = ui::IndexPath(1, 9);
    page->floatCopyAction();
    EXPECT_FALSE(services::Pasteboard::general().string().has_value());
}

TEST_F(VodCommentsTest, ASentCommentIsSignedAndHeadsTheList)
{
    auto page = openPage();
    auto table = page->vodTableView();
    struct Case {
        const char* name;
        std::optional<base::Value> user;
        std::string channel;
        std::string sid, userName, ext2;
    };
    // Worked cases: an empty nickname falls back to uname "abc" and ext2 carries user id, nickname
    // and the channel as comment_verify; an empty id sends no sid and no ext2; no channel drops
    // comment_verify; nobody signed in sends all three empty.
    const std::vector<Case> cases = {
        {"empty nickname", base::Value{{"userId", "u1"}, {"uname", "abc"}, {"nickname", ""}}, "ch9", "u1", "abc",
         R"({"user_id":"u1","nickname":"abc","comment_verify":"ch9"})"},
        {"empty id", base::Value{{"userId", ""}, {"uname", "n"}, {"nickname", "Nick"}}, "ch9", "", "Nick", ""},
        {"no channel id", base::Value{{"userId", "u3"}, {"uname", "n"}, {"nickname", "Nick"}}, "", "u3", "Nick",
         R"({"user_id":"u3","nickname":"Nick"})"},
        {"nobody signed in", std::nullopt, "ch9", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored user is removed on every case so a user from the case before cannot reach
        // this one.
        OVLoginUserInfo::deleteLoginUserInfo();
        if (c.user)
            OVLoginUserInfo::saveCurrentLgoinUserInfo(*c.user);
        app->echannelId = c.channel;
        // the name is signed and sent trimmed of blanks and line ends
        page->videoName = "  新闻 视频\n";
        const std::string firstCount = comment(*page, 0)->p_count;
        std::optional<bool> done;
        page->requestSendCommentWithObjectWith(" 好 视频 ", [&](bool ok, auto) { done = ok; });
        ASSERT_TRUE(runUntil([&] { return done.has_value(); }));
        EXPECT_TRUE(*done);
        EXPECT_EQ(page->videoName, "新闻 视频");
        auto sent = commentRequests("wappost").back();
        EXPECT_EQ(sent.param("docUrl"), kCommentsGuid);
        EXPECT_EQ(sent.param("docName"), "新闻 视频");
        // value_or("?") makes a sign that cannot be made fail the comparison instead of matching
        // an empty one.
        EXPECT_EQ(sent.param("skey"), CommonNetwork::commentSign("新闻 视频", kCommentsGuid).value_or("?"));
        EXPECT_EQ(sent.param("rt"), "client_v");
        EXPECT_EQ(sent.param("channelId"), "20001");
        EXPECT_EQ(sent.param("content"), " 好 视频 ");
        EXPECT_EQ(sent.param("sid"), c.sid);
        EXPECT_EQ(sent.param("userName"), c.userName);
        EXPECT_EQ(sent.param("ext2"), c.ext2);
        // Exactly the nine parameters checked here, nothing more.
        EXPECT_EQ(sent.query.size(), 9u);
        EXPECT_EQ(banner(), OVVodPlayerViewController::kSendSuccessMessage);
        // Cleared so the next case's banner check sees only its own message.
        ui::TopMessage::reset();
        // the new comment heads the list with the list's count
        auto made = comment(*page, 0);
        EXPECT_EQ(made, page->saveComment);
        EXPECT_TRUE(made->comment_id.empty());
        EXPECT_EQ(made->comment_contents, " 好 视频 ");
        EXPECT_EQ(made->uname, c.userName);
        EXPECT_EQ(made->uptimes, "0");
        // The new row copies the count of the row that headed the list, so after all four cases
        // the head still says "25".
        EXPECT_EQ(made->p_count, firstCount);
        // The row's text height is worked out when it is inserted, so it can be laid out at once.
        EXPECT_GT(made->contentSize.height, 0);
    }
    EXPECT_EQ(comment(*page, 0)->p_count, "25");

    // into an empty list the count is "1"; the sheet's text is emptied
    table->commentArray()->clear();
    page->sendCommentView()->contentView->setText("写了一半");
    std::optional<bool> done;
    page->requestSendCommentWithObjectWith("第一条", [&](bool ok, auto) { done = ok; });
    ASSERT_TRUE(runUntil([&] { return done.has_value(); }));
    ASSERT_EQ(table->commentArray()->size(), 1u);
    EXPECT_EQ(comment(*page, 0)->p_count, "1");
    // A sent comment empties the sheet and its character counter.
    EXPECT_EQ(page->sendCommentView()->contentView->text(), "");
    EXPECT_EQ(page->sendCommentView()->currentLabel->text(), "0");

    // a sign the service does not take: the list stays and the user is told
    ui::TopMessage::reset();
    const size_t listed = table->commentArray()->size();
    // With the settings holding another key, the sign no longer matches and the post is refused.
    base::Settings::standard().setString(CommonNetwork::kCommentSignKeySetting, "Other123");
    done.reset();
    page->requestSendCommentWithObjectWith("再来一条", [&](bool ok, auto) { done = ok; });
    ASSERT_TRUE(runUntil([&] { return done.has_value(); }));
    EXPECT_FALSE(*done);
    EXPECT_EQ(banner(), OVVodPlayerViewController::kSendFailMessage);
    // A refused send leaves the listed rows as they were.
    EXPECT_EQ(table->commentArray()->size(), listed);

    // no key at all: nothing is sent
    ui::TopMessage::reset();
    base::Settings::standard().setString(CommonNetwork::kCommentSignKeySetting, "");
    // Both sources of the key emptied: no sign can be made.
    unsetenv(CommonNetwork::kCommentSignKeyVariable);
    const size_t posts = commentRequests("wappost").size();
    done.reset();
    page->requestSendCommentWithObjectWith("没有钥匙", [&](bool ok, auto) { done = ok; });
    // Checked without waiting: with no sign the callback answers false before anything is sent.
    EXPECT_EQ(done, std::optional<bool>(false));
    EXPECT_EQ(banner(), OVVodPlayerViewController::kSendFailMessage);
    // Half a second lets a stray post arrive before the count is compared.
    runUntil([] { return false; }, 0.5);
    EXPECT_EQ(commentRequests("wappost").size(), posts);
}

TEST_F(VodCommentsTest, SendingChecksTheTextTheNetworkAndTheLoginGuard)
{
    auto page = openPage();
    auto sheet = page->sendCommentView();
    // Empty, blank and tab-only texts all count as empty.
    for (const char* text : {"", "   ", " \t "}) {
        ui::TopMessage::reset();
        page->sendCommentView(*sheet, text);
        EXPECT_EQ(banner(), OVVodPlayerViewController::kEmptyCommentMessage) << "[" << text << "]";
    }
    ui::TopMessage::reset();
    setNetwork(net::Reachability::NotReachable);
    page->sendCommentView(*sheet, "好");
    EXPECT_EQ(banner(), OVVodPlayerViewController::kNoNetworkMessage);
    setNetwork(net::Reachability::ReachableViaWiFi);

    // the guard answers no (a check already runs): the hold ends and the text is kept
    ui::TopMessage::reset();
    auto guard = OVLoginManager::shareInstance();
    // A check already running makes the guard refuse this send.
    guard->isChecking = true;
    page->playerView()->isCommenting = true;
    page->sendCommentView(*sheet, "好视频");
    guard->isChecking = false;
    EXPECT_EQ(banner(), OVVodPlayerViewController::kSendFailMessage);
    EXPECT_FALSE(page->playerView()->isCommenting);
    // The refused text is kept in commentString.
    EXPECT_EQ(page->commentString, "好视频");
    EXPECT_TRUE(commentRequests("wappost").empty());
}

TEST_F(VodCommentsTest, TheToolBarsInputHoldsNextUntilTheKeyboardGoes)
{
    auto page = openPage();
    auto player = page->playerView();
    const auto first = context->playVideo;
    ASSERT_TRUE(first);
    // the counts row's comment button holds nothing
    page->commentVideoAction();
    EXPECT_FALSE(player->isCommenting);

    page->vodCommentAction();
    EXPECT_TRUE(player->isCommenting);
    host->advance(0.2);
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());
    EXPECT_TRUE(page->isKeyBoardShow);
    auto sheet = page->sendCommentView();
    // The default phone's long side; the sheet sits on the keyboard, its y being 667 less its
    // height and the keyboard's.
    const double longSide = 667;
    EXPECT_NEAR(sheet->frame().y(), longSide - sheet->frame().height() - ui::Keyboard::shared().height(), 1e-6);
    EXPECT_FALSE(page->shadeView()->isHidden());
    // an item ending meanwhile waits (the player marks it) ...
    player->isNeedNext = true;
    EXPECT_EQ(context->playVideo, first);
    // ... until the shade is tapped and the keyboard goes
    page->closeSendView();
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_FALSE(player->isCommenting);
    EXPECT_NE(context->playVideo, first);
    // After the 0.5 hide animation the sheet is hidden, fully transparent and just below the
    // screen at y 667.
    host->advance(0.5);
    EXPECT_TRUE(sheet->isHidden());
    EXPECT_EQ(sheet->alpha(), 0);
    EXPECT_TRUE(page->shadeView()->isHidden());
    EXPECT_EQ(sheet->frame().y(), longSide);
}

// Pictures of the comment list with its menu open and of the sheet on the keyboard.
TEST_F(VodCommentsTest, DrawsTheMenuAndTheSheetOnBothPhones)
{
    // Real text measuring, so the pictures and the rules title's width come from true glyph sizes.
    ui::ScopedTextMeasurer real(ui::TextMeasurer::pango());
    const std::string dir = LANYU_SNAPSHOT_DIR;
    std::filesystem::create_directories(dir);
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        // The profile is set and the layout size rebuilt for both state and app before the page is
        // opened, so it lays out for this phone.
        base::DeviceProfile::setCurrent(*base::DeviceProfile::named(mode));
        state->autoLayoutSize = std::make_shared<OrvelLayoutSize>(base::DeviceProfile::current());
        app->autoLayoutSize = state->autoLayoutSize;
        auto page = openPage();
        auto table = page->vodTableView();
        table->scrollToRowAtIndexPath(ui::IndexPath(1, 0), ui::TableViewScrollPosition::Top, false);
        host->settle();
        // Taps the second comment's text; 0.3 covers the menu's appearance before the picture.
        page->vodTableViewCommentCellAtIndexPath(*table, {1, 1}, OVCommentCell::kTextTag);
        host->advance(0.3);
        auto menuShot = ui::HeadlessHost::renderScreen();
        ASSERT_TRUE(menuShot);
        EXPECT_TRUE(menuShot->writePng(dir + "/playing-comments-menu-" + mode + ".png"));

        // The menu is closed before the sheet opens so the second picture shows the sheet alone.
        page->hiddenFloatMenu();
        page->vodCommentAction();
        host->advance(0.5);
        // Typed through the inner text view as a user would, so the character counter moves off
        // "0".
        page->sendCommentView()->contentView->internalTextView()->insertText(
            "这条视频拍得真好，新线路开通以后上班方便多了，希望周末也能加开班次。");
        host->settle();
        ASSERT_TRUE(ui::Keyboard::shared().isVisible());
        EXPECT_NE(page->sendCommentView()->currentLabel->text(), "0");
        // the rules link's title is whole
        auto rules = page->sendCommentView()->rulesButton;
        // A title at least as wide as its content is not cut.
        EXPECT_GE(rules->titleLabel()->frame().width(), rules->titleLabel()->intrinsicContentSize().width);
        auto sheetShot = ui::HeadlessHost::renderScreen();
        ASSERT_TRUE(sheetShot);
        EXPECT_TRUE(sheetShot->writePng(dir + "/playing-comments-sheet-" + mode + ".png"));
        page->closeSendView();
        host->advance(0.5);
        // the page leaves: it stops hearing the keyboard
        page->viewWillDisappear(false);
        page->playerView()->deallocObject();
        host.reset();
    }
}

} // namespace
